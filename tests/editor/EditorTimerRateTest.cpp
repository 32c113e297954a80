// The editor's timer: 30 Hz while what it keeps up to date changes, 10 Hz once nothing has for a
// second, 30 Hz again on the first change.

#include "EditorFixture.h"

#include "processor/KrumbProcessorProbe.h"

namespace
{
    constexpr int busyInterval = 1000 / 30;
    constexpr int restingInterval = 1000 / 10;

    // Fires the timer until it slows down; returns how many times it fired (-1: never, in 200).
    int firesUntilResting (KrumbEditorProbe& probe)
    {
        for (int fires = 1; fires <= 200; ++fires)
        {
            probe.timerFires();
            if (probe.timerInterval() == restingInterval)
                return fires;
            EXPECT_EQ (probe.timerInterval(), busyInterval);
        }
        return -1;
    }
}

TEST_F (EditorFixture, TimerRestsAfterAStillSecondAndWakesOnTheFirstChange)
{
    struct Case
    {
        const char* change;
        std::function<void (KrumbAudioProcessor&)> make;
        std::function<bool (KrumbEditorProbe&)> shows;
    };
    const Case cases[] {
        { "a host's gain", [] (auto& p) { setRealValue (p, "gain", -6.0f); },
          [] (auto& probe) { return probe.valueLabel ("gain").getText() == "-6.0 dB"; } },
        { "bypass", [] (auto& p) { setRealValue (p, "bypass", 1.0f); },
          [] (auto& probe) { return ! probe.onPill().getToggleState(); } },
        { "audio", [] (auto& p) { p.activityLevel.store (1.0f); },
          [] (auto& probe) { return probe.smoothedActivity() > 0.0f; } },
        { "a preset name", [] (auto& p) { KrumbProcessorProbe::setPresetName (p, "Dusty Loop"); },
          [] (auto& probe) { return probe.presetPill().text == "DUSTY LOOP"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        KrumbAudioProcessor fresh;
        auto editor = std::make_unique<KrumbAudioProcessorEditor> (fresh);
        KrumbEditorProbe probe (*editor);
        EXPECT_EQ (probe.timerInterval(), busyInterval);

        // The first ticks settle the pill and the glow; then a second of nothing changing.
        const auto fires = firesUntilResting (probe);
        EXPECT_GE (fires, 30);
        EXPECT_LE (fires, 33);

        probe.timerFires();
        EXPECT_EQ (probe.timerInterval(), restingInterval); // stays resting while still

        c.make (fresh);
        probe.timerFires();
        EXPECT_TRUE (c.shows (probe)); // on the first resting tick: within 100 ms
        EXPECT_EQ (probe.timerInterval(), busyInterval);
    }
}

TEST_F (EditorFixture, MascotBlinksAtItsPaceWhileTheTimerRests)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    // About 30 busy ticks, then resting ones of three ticks each: no blink in the first 90 ticks.
    int ticks = firesUntilResting (probe);
    ASSERT_GT (ticks, 0);
    for (; ticks + 3 <= 90; ticks += 3)
    {
        probe.timerFires();
        ASSERT_EQ (probe.mascot().eyeOpen, 1.0f) << ticks;
        ASSERT_EQ (probe.timerInterval(), restingInterval);
    }

    // Later each resting tick blinks with probability 1 - 0.92^3: 300 without one are out of the
    // question. A blink is a change: the timer goes back to 30 Hz for it.
    bool blinked = false;
    for (int i = 0; i < 300 && ! blinked; ++i)
    {
        probe.timerFires();
        blinked = probe.mascot().eyeOpen < 0.5f;
    }
    ASSERT_TRUE (blinked);
    EXPECT_EQ (probe.timerInterval(), busyInterval);
}
