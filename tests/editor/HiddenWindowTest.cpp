// While the window the editor lies in is hidden (a host keeps the editor of a closed window), its
// timer rests and nothing paints; shown again, it shows at once what changed meanwhile.

#include "ShownEditorFixture.h"

// X windows unmapped behind JUCE's back: Linux only.
#if JUCE_LINUX

#include "OnScreen.h"
#include "support/CommandRun.h"

using namespace OnScreen;

namespace
{
    // Lies over the whole window and counts its paints: any part of the window painted paints it.
    struct PaintCounter : juce::Component
    {
        PaintCounter() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override
        {
            ++paints;
            lastPaintMs = juce::Time::getMillisecondCounter();
        }

        // Runs the message loop until nothing has painted for a while: what hiding the window set
        // off (the keyboard focus leaving it) is done.
        bool waitForStillness() const
        {
            return WindowSupport::runMessageLoopUntil ([this] { return juce::Time::getMillisecondCounter() - lastPaintMs > 300; },
                                                      desktopPatienceMs);
        }

        int paints = 0;
        juce::uint32 lastPaintMs = 0;
    };

    bool xdotool (const juce::StringArray& args)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (args);
        return runCommand (command, desktopPatienceMs).exitCode == 0;
    }

    juce::String windowId (const juce::Component& window)
    {
        return juce::String ((juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
    }
}

TEST_F (ShownEditorFixture, AHiddenWindowRestsAndShowsWhatChangedWhenShownAgain)
{
    // How hosts hide and show a plug-in's window: a JUCE host through its own window; a host of
    // another toolkit unmaps its window, which JUCE's windows are not told; the window manager
    // minimises it.
    struct Case { const char* how; std::function<void (EditorWindow&)> hide, show; };
    const Case cases[] {
        { "the window hidden", [] (auto& w) { w.setVisible (false); WindowSupport::sendQueuedRequests(); },
          [] (auto& w) { w.setVisible (true); WindowSupport::sendQueuedRequests(); } },
        { "the window unmapped by another program", [] (auto& w) { EXPECT_TRUE (xdotool ({ "windowunmap", windowId (w) })); },
          [] (auto& w) { EXPECT_TRUE (xdotool ({ "windowmap", windowId (w) })); } },
        { "the window minimised", [] (auto& w) { EXPECT_TRUE (xdotool ({ "windowminimize", windowId (w) })); },
          [] (auto& w) { EXPECT_TRUE (xdotool ({ "windowactivate", windowId (w) })); } },
    };

    PaintCounter counter;
    window->addAndMakeVisible (counter);
    counter.setBounds (window->getLocalBounds());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Active, with the timer running; the mascot keeps still (no sound, and no blink in the
        // 90 ticks after the count starts again).
        setReal ("bypass", 0.0f);
        probe->tick();
        probe->blinkCounter() = 0;
        window->repaint(); // the whole picture painted at once, as render() paints it
        const auto active = render (*editor);
        ASSERT_EQ (stillDiffering (*window, active, pixelsWhere (active, [] (int, int) { return true; })), 0u);
        probe->startTimer();

        c.hide (*window);
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([this] { return ! WindowSupport::isMapped (*window); }, desktopPatienceMs));
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([this] { return ! probe->timerRuns(); }, desktopPatienceMs))
            << "the editor never noticed";

        ASSERT_TRUE (counter.waitForStillness());

        // Two seconds hidden: no tick, no paint.
        const auto paints = counter.paints;
        const auto ticks = probe->blinkCounter();
        WindowSupport::runMessageLoop (2000);
        EXPECT_EQ (counter.paints, paints);
        EXPECT_EQ (probe->blinkCounter(), ticks);

        // A host switches the plug-in to bypass meanwhile; the ON pill and the panel's dimming
        // follow the timer. Shown again, the screen shows them within two of its ticks (each adds
        // one to the blink count; showing adds the first).
        setReal ("bypass", 1.0f);
        probe->blinkCounter() = 0;
        c.show (*window);
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([this] { return WindowSupport::isMapped (*window); }, desktopPatienceMs));
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([this] { return probe->timerRuns(); }, desktopPatienceMs))
            << "the editor never noticed";
        const auto bypassed = render (*editor);
        const auto changed = differences (active, bypassed);
        ASSERT_GT (changed.size(), 1000u);
        EXPECT_EQ (stillDiffering (*window, bypassed, changed, 10), 0u);
        EXPECT_LE (probe->blinkCounter(), 3);
        EXPECT_TRUE (probe->timerRuns());
    }
}

#endif
