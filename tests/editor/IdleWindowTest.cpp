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

    int changed = 0, shownAsDrawn = 0;
    for (int look = 0; look < 20 && (changed == 0 || shownAsDrawn < changed); ++look)
    {
        WindowSupport::runMessageLoop (100);
        const auto shown = grabWindow (*window);
        ASSERT_EQ (shown.getBounds(), closed.getBounds());

        changed = shownAsDrawn = 0;
        for (int y = 0; y < closed.getHeight(); ++y)
            for (int x = 0; x < closed.getWidth(); ++x)
                if (open.getPixelAt (x, y) != closed.getPixelAt (x, y))
                {
                    ++changed;
                    shownAsDrawn += shown.getPixelAt (x, y) == closed.getPixelAt (x, y);
                }
    }
    EXPECT_GT (changed, 20);
    EXPECT_EQ (shownAsDrawn, changed);
}

#endif
