#include "desktop/EditorWindow.h"
#include "desktop/WindowSupport.h"
#include "host/Lv2TestSupport.h"
#include "hosting/Lv2Hosting.h"
#include "support/ColourMatching.h"
#include "support/CommandRun.h"
#include "support/DesktopPatience.h"
#include "support/EditorCheckPoints.h"
#include "support/NeedsDisplay.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

// The LV2 editor from the built bundle in a host's window, as suil embeds it, and what the host
// and the editor tell each other: a knob dragged with the pointer (xdotool's XTEST events, as a
// person drags) writes its port inside a touch gesture, a port the host changes moves the knob
// without being written back, and a new host scale resizes the window.
namespace
{
    // The twist knob's control port: after the four audio ports come the parameters in the host's
    // order (dsp.ttl), twist first.
    constexpr int twistPort = 4;

    CommandRun xdotool (const juce::StringArray& args)
    {
        juce::StringArray command { "timeout", juce::String (desktopPatienceMs / 1000), "xdotool" };
        command.addArray (args);
        return runCommand (command, desktopPatienceMs + 5000);
    }

    // krumb-editor-shot holding the LV2 editor's window open until the test has worked it,
    // writing what the editor sends the host for its ports to a file.
    class HostWindow
    {
    public:
        explicit HostWindow (const juce::String& name, const juce::StringArray& options = {})
            : png (juce::File (KRUMB_TEST_IMAGE_DIR).getChildFile ("lv2-ports-" + name + ".png")),
              done (juce::File::createTempFile ("done")),
              ports (juce::File::createTempFile ("ports"))
        {
            png.getParentDirectory().createDirectory();
            png.deleteFile();
            ports.deleteFile();
            juce::StringArray command { KRUMB_EDITOR_SHOT_PATH, png.getFullPathName(), "--lv2", builtLv2Bundle().getFullPathName(),
                                        "--hold-until", done.getFullPathName(), "--ports-to", ports.getFullPathName() };
            command.addArray (options);
            started = program.start (command);
        }

        ~HostWindow()
        {
            done.create();
            program.waitForProcessToFinish (desktopPatienceMs);
            done.deleteFile();
            ports.deleteFile();
        }

        // The top left of the window on the screen, once it shows; nothing if it never does.
        std::optional<juce::Point<int>> topLeft() const
        {
            if (! started)
                return std::nullopt;
            const auto search = xdotool ({ "search", "--sync", "--onlyvisible", "--name", "^Krumb$" });
            const auto id = juce::StringArray::fromLines (search.output.trim())[0];
            const auto geometry = xdotool ({ "getwindowgeometry", "--shell", id });
            if (search.exitCode != 0 || geometry.exitCode != 0)
                return std::nullopt;
            int x = 0, y = 0;
            for (const auto& line : juce::StringArray::fromLines (geometry.output))
            {
                if (line.startsWith ("X="))
                    x = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
                if (line.startsWith ("Y="))
                    y = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            }
            return juce::Point<int> { x, y };
        }

        juce::StringArray portLines() const
        {
            juce::StringArray lines;
            ports.readLines (lines);
            lines.removeEmptyStrings();
            return lines;
        }

        // The screenshot krumb-editor-shot takes once the test lets it go.
        juce::Image finish()
        {
            done.create();
            EXPECT_TRUE (program.waitForProcessToFinish (desktopPatienceMs));
            EXPECT_EQ (program.getExitCode(), 0u) << program.readAllProcessOutput();
            return juce::ImageFileFormat::loadFrom (png);
        }

    private:
        juce::File png, done, ports;
        juce::ChildProcess program;
        bool started = false;
    };

    bool isOrange (const juce::Image& window, juce::Point<float> canvasPoint)
    {
        return coloursMatch (window.getPixelAt ((int) canvasPoint.x, (int) canvasPoint.y), Palette::orange);
    }
}

TEST (Lv2EditorPorts, AKnobDraggedWritesItsPortInsideATouchGesture)
{
    KRUMB_NEEDS_DISPLAY();
    HostWindow window ("dragged");
    const auto topLeft = window.topLeft();
    ASSERT_TRUE (topLeft.has_value()) << "the editor's window did not appear";

    // The twist knob's centre, then up by 100 pixels in steps, as a hand drags it.
    const auto knob = *topLeft + EditorCheckPoints::twist.centre.toInt();
    juce::StringArray drag { "mousemove", juce::String (knob.x), juce::String (knob.y), "sleep", "0.3", "mousedown", "1" };
    for (int step = 1; step <= 5; ++step)
        drag.addArray ({ "sleep", "0.1", "mousemove", juce::String (knob.x), juce::String (knob.y - 20 * step) });
    drag.addArray ({ "sleep", "0.3", "mouseup", "1" });
    ASSERT_EQ (xdotool (drag).exitCode, 0);

    ASSERT_TRUE (waitWithPatience ([&] { return window.portLines().contains ("touch 4 off"); }))
        << "what the editor sent: " << window.portLines().joinIntoString (", ");
    const auto lines = window.portLines();

    // One gesture around the writes: its start first, its end last, writes of twist between,
    // rising above the default of 0.5 to the value the knob shows; nothing written for any other port.
    EXPECT_EQ (lines[0], "touch 4 on");
    EXPECT_EQ (lines[lines.size() - 1], "touch 4 off");
    float last = 0.5f;
    for (int i = 1; i < lines.size() - 1; ++i)
    {
        const auto words = juce::StringArray::fromTokens (lines[i], " ", "");
        ASSERT_EQ (words.size(), 3) << lines[i];
        EXPECT_EQ (words[0], "write");
        EXPECT_EQ (words[1].getIntValue(), twistPort);
        EXPECT_GE (words[2].getFloatValue(), last) << "the knob went back while it was dragged up";
        last = words[2].getFloatValue();
    }
    EXPECT_GE (lines.size(), 3) << "no port write inside the gesture";
    EXPECT_GT (last, 0.6f);

    // The knob shows the value written: at the end of the drag its arc has passed twelve o'clock.
    const auto shot = window.finish();
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (isOrange (shot, EditorCheckPoints::twist.centre.translated (0.0f, -EditorCheckPoints::twist.radius)));
}

TEST (Lv2EditorPorts, AHostsPortChangeMovesTheKnobAndIsNotWrittenBack)
{
    KRUMB_NEEDS_DISPLAY();
    HostWindow window ("host-moved", { "--port", juce::String (twistPort) + "=1" });
    const auto shot = window.finish();
    ASSERT_TRUE (shot.isValid());

    // Twist at its maximum: the arc reaches three o'clock (the default, 0.5, stops at twelve).
    EXPECT_TRUE (isOrange (shot, EditorCheckPoints::twist.three()));
    EXPECT_TRUE (window.portLines().isEmpty()) << window.portLines().joinIntoString (", ");
}

// A host that changes its interface scale while the editor is open (ui:scaleFactor through the
// options interface): the editor keeps its own size at the new scale and asks the host for the
// window's new size, 558 x 502 times 1.5.
TEST (Lv2EditorPorts, ANewHostScaleFactorResizesTheWindow)
{
    KRUMB_NEEDS_DISPLAY();
    ASSERT_EQ (WindowSupport::problem(), juce::String());

    Lv2Hosting::Plugin plugin (builtLv2Bundle());
    ASSERT_EQ (plugin.getError(), juce::String());
    Lv2Hosting::Editor editor (plugin);
    const EditorWindow window (editor, { 40, 40 }, "Krumb");
    ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([&] { return editor.getScaleFactor().has_value(); }, desktopPatienceMs))
        << editor.getError();
    EXPECT_EQ (editor.getScaleFactor(), 1.0f);
    EXPECT_EQ (editor.getWidth(), 558);

    ASSERT_TRUE (editor.setScaleFactor (1.5f));
    EXPECT_EQ (editor.getScaleFactor(), 1.5f);
    EXPECT_TRUE (WindowSupport::runMessageLoopUntil ([&] { return editor.getWidth() == 837 && editor.getHeight() == 753; }, desktopPatienceMs))
        << editor.getWidth() << " x " << editor.getHeight();
}
