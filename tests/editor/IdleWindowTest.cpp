// A window with nothing to paint lets its message thread sleep, and what changes after a still
// spell still reaches the screen.

#include "ShownEditorFixture.h"

// The X window system's repaint timer: Linux only.
#if JUCE_LINUX

#include "OnScreen.h"
#include "process/ThreadWakeUps.h"

using namespace OnScreen;

TEST_F (ShownEditorFixture, AStillWindowSleepsAndAChangeStillReachesTheScreen)
{
    // Mapped, exposed and painted: the whole window as drawn.
    const auto drawn = render (*editor);
    ASSERT_EQ (stillDiffering (*window, drawn, pixelsWhere (drawn, [] (int, int) { return true; })), 0u);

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
    EXPECT_EQ (stillDiffering (*window, closed, changed), 0u);
}

#endif
