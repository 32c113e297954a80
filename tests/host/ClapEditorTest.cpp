#include "host/ClapTestSupport.h"
#include "host/HostParameters.h"
#include "desktop/EditorWindow.h"
#include "desktop/WindowSupport.h"
#include "support/DesktopPatience.h"
#include "support/EditorCheckPoints.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    // The CLAP's editor in a host window on the X display, as a CLAP host shows it.
    struct ShownClapEditor
    {
        explicit ShownClapEditor (juce::AudioProcessor& plugin)
            : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;
            window = std::make_unique<EditorWindow> (*editor, juce::Point<int> { 40, 40 }, "Krumb CLAP");
            mapped = WindowSupport::runMessageLoopUntil ([this] { return WindowSupport::isMapped (*window); }, desktopPatienceMs);
            // Painted, and the editor's timer run many times.
            WindowSupport::runMessageLoop (1000);
        }

        ~ShownClapEditor()
        {
            window.reset();
            editor.reset();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorWindow> window;
        bool mapped = false;
    };

    bool runXdotool (const juce::StringArray& arguments)
    {
        juce::ChildProcess xdotool;
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        return xdotool.start (command) && WindowSupport::runMessageLoopUntil ([&] { return ! xdotool.isRunning(); }, desktopPatienceMs)
            && xdotool.getExitCode() == 0;
    }
}

// While the CLAP's editor is open JUCE's descriptors and a timer are registered with the host,
// and not one is left when it closes (its first paint is EditorWindowShot's).
TEST (ClapEditor, NothingStaysRegisteredOnceTheEditorCloses)
{
    KRUMB_NEEDS_DISPLAY();
    ASSERT_EQ (WindowSupport::problem(), juce::String());

    auto clap = loadBuiltClap();
    ASSERT_NE (clap, nullptr);
    {
        ShownClapEditor shown (*clap);
        EXPECT_TRUE (shown.mapped);
    }
    auto& host = clap->getHost();
    EXPECT_EQ (host.getNumTimers(), 0) << "a timer stayed registered after the editor closed";
    EXPECT_TRUE (host.getDescriptors().empty()) << "a descriptor stayed registered after the editor closed";
    EXPECT_GE (host.getNumTimersEverRegistered(), 1);
    EXPECT_GE (host.getNumDescriptorsEverRegistered(), 2); // JUCE's message queue and its X connection
    for (const auto& violation : host.getThreadViolations())
        ADD_FAILURE() << violation;
}

// A knob dragged with the pointer: the host hears the gesture begin, the new values and its end,
// and its parameter follows; while the editor is open the descriptors it watches are read ones.
TEST (ClapEditor, AKnobDraggedSendsAGestureAndItsValueToTheHost)
{
    KRUMB_NEEDS_DISPLAY();
    ASSERT_EQ (WindowSupport::problem(), juce::String());

    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const int twist = parameterIndex ("twist");
    {
        ShownClapEditor shown (*plugin);
        ASSERT_TRUE (shown.mapped);
        for (const auto& [fd, flags] : plugin->getHost().getDescriptors())
            EXPECT_EQ (flags, (clap_posix_fd_flags_t) CLAP_POSIX_FD_READ) << fd;

        const auto knob = shown.window->screenArea().getTopLeft() + EditorCheckPoints::twist.centre.roundToInt();
        juce::StringArray drag { "mousemove", juce::String (knob.x), juce::String (knob.y), "sleep", "0.2", "mousedown", "1" };
        for (int step = 1; step <= 5; ++step)
            drag.addArray ({ "sleep", "0.1", "mousemove", juce::String (knob.x), juce::String (knob.y - 12 * step) });
        drag.addArray ({ "sleep", "0.2", "mouseup", "1" });
        ASSERT_TRUE (runXdotool (drag));

        std::vector<ClapPluginInstance::Report> reports;
        const auto ended = [&]
        {
            for (const auto& report : plugin->takeReports())
                reports.push_back (report);
            return ! reports.empty() && reports.back().kind == ClapPluginInstance::Report::gestureEnded;
        };
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil (ended, desktopPatienceMs)) << reports.size() << " reports";

        ASSERT_GE (reports.size(), 3u);
        EXPECT_EQ (reports.front().kind, ClapPluginInstance::Report::gestureBegan);
        for (const auto& report : reports)
            EXPECT_EQ (report.parameterIndex, twist);
        for (size_t i = 1; i + 1 < reports.size(); ++i)
            EXPECT_EQ (reports[i].kind, ClapPluginInstance::Report::valueChanged);
        const auto lastValue = reports[reports.size() - 2].value;
        EXPECT_GT (lastValue, 0.5);
        EXPECT_EQ (plugin->getPluginValue (twist), lastValue);
        EXPECT_NEAR (HostParameters::find (*plugin, "twist")->getValue(), lastValue, 1e-6);
    }
    EXPECT_EQ (plugin->getHost().getNumTimers(), 0);
    EXPECT_TRUE (plugin->getHost().getDescriptors().empty());
}

// The host's own change reaches the open editor's knob without coming back as a user change.
TEST (ClapEditor, HostChangesAreNotEchoedAndAHostWithoutTimersGetsNoEditor)
{
    KRUMB_NEEDS_DISPLAY();
    ASSERT_EQ (WindowSupport::problem(), juce::String());

    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    {
        ShownClapEditor shown (*plugin);
        ASSERT_TRUE (shown.mapped);
        HostParameters::setRealValue (*HostParameters::find (*plugin, "gain"), -12.0);
        WindowSupport::runMessageLoop (500);
        EXPECT_TRUE (plugin->takeReports().empty());
        EXPECT_EQ (plugin->getPluginValue (parameterIndex ("gain")), -12.0);
    }

    for (const auto services : { ClapHost::Services { false, true }, ClapHost::Services { true, false } })
    {
        auto lacking = loadBuiltClap (services);
        ASSERT_NE (lacking, nullptr);
        EXPECT_EQ (lacking->createEditorIfNeeded(), nullptr);
    }
}
