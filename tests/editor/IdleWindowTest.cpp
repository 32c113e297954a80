// A window with nothing to paint lets its message thread sleep, and what changes after a still
// spell still reaches the screen.

#include "ShownEditorFixture.h"

// The X window system's repaint timer: Linux only.
#if JUCE_LINUX

#include "desktop/ScreenGrab.h"
#include "process/ThreadWakeUps.h"
#include "support/DesktopPatience.h"

namespace
{
    // What the X server shows in the window, as the window's own pixels.
    juce::Image grabWindow (const EditorWindow& window)
    {
        const juce::TemporaryFile png (".png");
        EXPECT_EQ (ScreenGrab::savePng (window.screenArea(), png.getFile()), "");
        return juce::ImageFileFormat::loadFrom (png.getFile());
    }

    std::vector<juce::Point<int>> pixelsWhere (const juce::Image& image, const std::function<bool (int, int)>& holds)
    {
        std::vector<juce::Point<int>> pixels;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (holds (x, y))
                    pixels.push_back ({ x, y });
        return pixels;
    }

    // Runs the message loop until the screen shows what the editor draws at each of `pixels`; how
    // many of them it showed otherwise when the patience ran out.
    size_t stillDifferingOnScreen (const EditorWindow& window, const juce::Image& drawn, const std::vector<juce::Point<int>>& pixels)
    {
        size_t differing = pixels.size();
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) desktopPatienceMs;
        while (differing > 0 && juce::Time::getMillisecondCounter() < deadline)
        {
            WindowSupport::runMessageLoop (100);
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

TEST_F (ShownEditorFixture, AStillWindowSleepsAndAChangeStillReachesTheScreen)
{
    // Mapped, exposed and painted: the whole window as drawn.
    const auto drawn = render (*editor);
    ASSERT_EQ (stillDifferingOnScreen (*window, drawn, pixelsWhere (drawn, [] (int, int) { return true; })), 0u);

    // The editor's timer is stopped: with nothing to paint, this thread's few wake-ups in half a
    // second are the loop's own end and stray X events. A window that looked for work once a
    // frame would wake 30 times or more.
    const auto thread = ThreadWakeUps::currentThreadId();
    const auto before = ThreadWakeUps::count (thread);
    WindowSupport::runMessageLoop (500);
    EXPECT_LT (ThreadWakeUps::count (thread) - before, 15);

    // A blink after the still spell, with nothing else happening: the screen comes to show
    // exactly what the editor draws now where the blink changed it.
    probe->mascot().eyeOpen = 0.15f;
    probe->mascot().repaintIfChanged();
    const auto closed = render (*editor);
    const auto changed = pixelsWhere (closed, [&] (int x, int y) { return drawn.getPixelAt (x, y) != closed.getPixelAt (x, y); });
    EXPECT_GT (changed.size(), 20u);
    EXPECT_EQ (stillDifferingOnScreen (*window, closed, changed), 0u);
}

#endif
