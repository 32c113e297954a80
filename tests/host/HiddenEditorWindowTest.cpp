// The built bundles' editors in a host's window that the host hides, as Ardour hides a closed
// plug-in window and keeps its editor: the plug-in's threads sleep as with no editor, and the
// window shown again shows what the host changed meanwhile.

#include "host/ClapTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

// X windows: Linux only.
#if JUCE_LINUX

#include "editor/OnScreen.h"
#include "hosting/Lv2Hosting.h"
#include "process/ThreadWakeUps.h"

using namespace OnScreen;

namespace
{
    // How often these threads, together, woke up during the next two seconds of the message loop.
    long long wakeUpsOverTwoSeconds (const std::set<pid_t>& threads)
    {
        std::map<pid_t, long long> before;
        for (const auto thread : threads)
            before[thread] = ThreadWakeUps::count (thread);
        WindowSupport::runMessageLoop (2000);
        long long wakeUps = 0;
        for (const auto thread : threads)
            if (const auto now = ThreadWakeUps::count (thread); now >= 0)
                wakeUps += now - before[thread];
        return wakeUps;
    }

    // A timer of the host's own, running before the plug-in is loaded: the host's timer thread
    // exists already and is not taken for one of the plug-in's.
    struct HostTimer : juce::Timer
    {
        HostTimer() { startTimer (1000); }
        void timerCallback() override {}
    };

    // The plug-in and its editor as a host of the format holds them.
    enum class Format { vst3, lv2, clap };

    struct HostedPlugin
    {
        explicit HostedPlugin (Format f) : format (f)
        {
            if (format == Format::vst3)
                instance = loadBuiltBundle();
            else if (format == Format::clap)
                instance = loadBuiltClap();
            else
                lv2 = std::make_unique<Lv2Hosting::Plugin> (builtLv2Bundle());
        }

        bool loaded() const { return instance != nullptr || (lv2 != nullptr && lv2->getError().isEmpty()); }

        std::unique_ptr<juce::Component> makeEditor()
        {
            if (instance != nullptr)
                return std::unique_ptr<juce::Component> (instance->createEditorIfNeeded());
            auto editor = std::make_unique<Lv2Hosting::Editor> (*lv2);
            lv2Editor = editor.get();
            return editor;
        }

        // The host's bypass: the VST3's and the CLAP's parameter, the LV2's "enabled" port (the
        // fifth of its controls after the four audio ports and eight knobs, 0 for bypassed) told
        // to the editor.
        void bypassFromHost()
        {
            if (instance != nullptr)
                setOnHost (*instance, { { "bypass", 1.0f } });
            else
                EXPECT_TRUE (lv2Editor->portChanged (12, 0.0f));
        }

        const Format format;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        std::unique_ptr<Lv2Hosting::Plugin> lv2;
        Lv2Hosting::Editor* lv2Editor = nullptr;
    };

    std::string formatName (const testing::TestParamInfo<Format>& info)
    {
        return info.param == Format::vst3 ? "Vst3" : info.param == Format::lv2 ? "Lv2" : "Clap";
    }

    // The sum of the pixels' brightness over the section panel (canvas 14, 58, 530 x 330).
    double panelBrightness (const juce::Image& window)
    {
        const auto scale = (float) window.getWidth() / 558.0f;
        const auto panel = juce::Rectangle<float> (14.0f, 58.0f, 530.0f, 330.0f).transformedBy (juce::AffineTransform::scale (scale))
                               .toNearestInt().getIntersection (window.getBounds());
        double sum = 0.0;
        for (int y = panel.getY(); y < panel.getBottom(); ++y)
            for (int x = panel.getX(); x < panel.getRight(); ++x)
                sum += window.getPixelAt (x, y).getPerceivedBrightness();
        return sum;
    }

    // Runs the message loop until the window shows the editor's picture (no longer black); the
    // picture.
    juce::Image waitForPicture (const EditorWindow& window)
    {
        juce::Image picture;
        EXPECT_TRUE (WindowSupport::runMessageLoopUntil ([&]
        {
            if (! WindowSupport::isMapped (window))
                return false;
            picture = grabWindow (window);
            return picture.isValid() && panelBrightness (picture) > 1000.0;
        }, desktopPatienceMs)) << "the editor never showed";
        return picture;
    }
}

class HiddenBundleEditor : public testing::TestWithParam<Format>
{
};

INSTANTIATE_TEST_SUITE_P (Formats, HiddenBundleEditor, testing::Values (Format::vst3, Format::lv2, Format::clap), formatName);

TEST_P (HiddenBundleEditor, RestsWhileItsWindowIsHiddenAndShowsTheHostsChangeWhenShownAgain)
{
    KRUMB_NEEDS_DISPLAY();
    ASSERT_EQ (WindowSupport::problem(), "");

    HostTimer hostTimer;
    WindowSupport::runMessageLoop (100);
    const auto hostThreads = ThreadWakeUps::threadsOfThisProcess();
    HostedPlugin plugin (GetParam());
    ASSERT_TRUE (plugin.loaded());

    // What the plug-in's own threads (its message thread, its timer thread) cost once its editor
    // has been opened and closed again: the quieter of two two-second spells, its work done. The
    // host's message thread also runs the host's own timers (JUCE's VST3 host looks for parameter
    // changes 60 times a second, the LV2 host makes its idle calls 30 times a second), so it is not
    // counted.
    {
        const auto first = plugin.makeEditor();
        ASSERT_NE (first, nullptr);
        const EditorWindow window (*first, { 40, 40 });
        ASSERT_TRUE (waitForPicture (window).isValid());
    }
    const auto closedWakeUps = std::min (wakeUpsOverTwoSeconds (ThreadWakeUps::threadsSince (hostThreads)),
                                         wakeUpsOverTwoSeconds (ThreadWakeUps::threadsSince (hostThreads)));

    auto editor = plugin.makeEditor();
    ASSERT_NE (editor, nullptr);
    EditorWindow window (*editor, { 40, 40 });
    const auto active = waitForPicture (window);
    ASSERT_TRUE (active.isValid());

    // Open, the editor's timer (10 times a second once nothing changes) wakes the plug-in's timer
    // thread at least 20 times in two seconds more than hidden.
    const auto pluginThreads = ThreadWakeUps::threadsSince (hostThreads); // the host's run loop runs its messages now
    const auto shownWakeUps = wakeUpsOverTwoSeconds (pluginThreads);

    // The host hides its window: the plug-in learns it only from the X server. Once it has, the
    // plug-in's threads wake no more often than with no editor (a few more allowed).
    window.setVisible (false);
    WindowSupport::sendQueuedRequests();
    ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([&] { return ! WindowSupport::isMapped (window); }, desktopPatienceMs));
    const auto asClosed = [&] (long long wakeUps) { return wakeUps <= closedWakeUps + 10; };
    long long hiddenWakeUps = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) desktopPatienceMs;
    do
        hiddenWakeUps = wakeUpsOverTwoSeconds (pluginThreads);
    while (! asClosed (hiddenWakeUps) && juce::Time::getMillisecondCounter() < deadline);
    EXPECT_TRUE (asClosed (hiddenWakeUps)) << "hidden " << hiddenWakeUps << ", closed " << closedWakeUps;
    EXPECT_GE (shownWakeUps, hiddenWakeUps + 20) << "shown " << shownWakeUps << ", hidden " << hiddenWakeUps;

    // The host bypasses the plug-in meanwhile: the ON pill goes out and the section panel dims to
    // 45 % (the timer's work), which the window shows once it is shown again.
    plugin.bypassFromHost();
    window.setVisible (true);
    WindowSupport::sendQueuedRequests();
    const auto activeBrightness = panelBrightness (active);
    EXPECT_TRUE (WindowSupport::runMessageLoopUntil ([&]
    {
        const auto shown = grabWindow (window);
        return shown.isValid() && panelBrightness (shown) < 0.8 * activeBrightness;
    }, desktopPatienceMs)) << "the dimmed panel never showed";
}

#endif
