#pragma once

#include "desktop/EditorWindow.h"
#include "desktop/ScreenGrab.h"
#include "desktop/WindowSupport.h"
#include "support/DesktopPatience.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// What the X server shows of an editor's window, compared with what the editor draws.
namespace OnScreen
{
    // The window's pixels as the X server shows them.
    inline juce::Image grabWindow (const EditorWindow& window)
    {
        const juce::TemporaryFile png (".png");
        EXPECT_EQ (ScreenGrab::savePng (window.screenArea(), png.getFile()), "");
        return juce::ImageFileFormat::loadFrom (png.getFile());
    }

    inline std::vector<juce::Point<int>> pixelsWhere (const juce::Image& image, const std::function<bool (int, int)>& holds)
    {
        std::vector<juce::Point<int>> pixels;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (holds (x, y))
                    pixels.push_back ({ x, y });
        return pixels;
    }

    // The pixels where two pictures of the same size differ.
    inline std::vector<juce::Point<int>> differences (const juce::Image& a, const juce::Image& b)
    {
        return pixelsWhere (a, [&] (int x, int y) { return a.getPixelAt (x, y) != b.getPixelAt (x, y); });
    }

    // Runs the message loop (lookEveryMs at a time) until the screen shows what the editor draws
    // at each of `pixels`; how many of them it showed otherwise when the patience ran out.
    inline size_t stillDiffering (const EditorWindow& window, const juce::Image& drawn, const std::vector<juce::Point<int>>& pixels,
                                  int lookEveryMs = 100)
    {
        size_t differing = pixels.size();
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) desktopPatienceMs;
        while (differing > 0 && juce::Time::getMillisecondCounter() < deadline)
        {
            WindowSupport::runMessageLoop (lookEveryMs);
            const auto shown = grabWindow (window);
            EXPECT_EQ (shown.getBounds(), drawn.getBounds());
            if (shown.getBounds() == drawn.getBounds())
                differing = (size_t) std::count_if (pixels.begin(), pixels.end(), [&] (auto p)
                {
                    return shown.getPixelAt (p.x, p.y) != drawn.getPixelAt (p.x, p.y);
                });
        }
        return differing;
    }
}
