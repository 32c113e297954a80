// A window with nothing to paint lets its message thread sleep, and what changes after a still
// spell still reaches the screen.

#include "ShownEditorFixture.h"

// The X window system's repaint timer: Linux only.
#if JUCE_LINUX

#include "desktop/ScreenGrab.h"
#include "process/ThreadWakeUps.h"

namespace
{
    // What the X server shows in the window, as the window's own pixels.
    juce::Image grabWindow (const EditorWindow& window)
    {
        const juce::TemporaryFile png (".png");
        EXPECT_EQ (ScreenGrab::savePng (window.screenArea(), png.getFile()), "");
        return juce::ImageFileFormat::loadFrom (png.getFile());
    }
}

TEST_F (ShownEditorFixture, AStillWindowSleepsAndAChangeStillReachesTheScreen)
{
    WindowSupport::runMessageLoop (300); // mapped, exposed and painted

    // The editor's timer is stopped: with nothing to paint, this thread's few wake-ups in half a
    // second are the loop's own end and stray X events. A window that looked for work once a
    // frame would wake 30 times or more.
    const auto thread = ThreadWakeUps::currentThreadId();
    const auto before = ThreadWakeUps::count (thread);
    WindowSupport::runMessageLoop (500);
    EXPECT_LT (ThreadWakeUps::count (thread) - before, 15);

    // A blink after the still spell, with nothing else happening: the screen comes to show
    // exactly what the editor draws now (looked at again for a few seconds on a slow machine).
    const auto open = render (*editor);
    probe->mascot().eyeOpen = 0.15f;
    probe->mascot().repaintIfChanged();
    const auto closed = render (*editor);

    std::vector<juce::Point<int>> changed;
    for (int y = 0; y < closed.getHeight(); ++y)
        for (int x = 0; x < closed.getWidth(); ++x)
            if (open.getPixelAt (x, y) != closed.getPixelAt (x, y))
                changed.push_back ({ x, y });
    EXPECT_GT (changed.size(), 20u);

    size_t shownAsDrawn = 0;
    for (int look = 0; look < 20 && shownAsDrawn < changed.size(); ++look)
    {
        WindowSupport::runMessageLoop (100);
        const auto shown = grabWindow (*window);
        ASSERT_EQ (shown.getBounds(), closed.getBounds());
        shownAsDrawn = (size_t) std::count_if (changed.begin(), changed.end(), [&] (auto p)
        {
            return shown.getPixelAt (p.x, p.y) == closed.getPixelAt (p.x, p.y);
        });
    }
    EXPECT_EQ (shownAsDrawn, changed.size());
}

#endif
