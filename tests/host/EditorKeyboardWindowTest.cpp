#include "host/BundleTestSupport.h"
#include "host/ClapTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "support/ColourMatching.h"
#include "support/CommandRun.h"
#include "support/DesktopPatience.h"
#include "support/EditorCheckPoints.h"
#include "support/NeedsDisplay.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

// The editor from the built bundle in a real window, worked with key presses that the X server
// delivers to the focused window (xdotool's XTEST events), as a person at the keyboard does.
namespace
{
    CommandRun xdotool (const juce::StringArray& args)
    {
        juce::StringArray command { "timeout", juce::String (desktopPatienceMs / 1000), "xdotool" };
        command.addArray (args);
        return runCommand (command, desktopPatienceMs + 5000);
    }

    // Waits until the X server gives the keyboard to the window: keys sent earlier go elsewhere.
    bool waitForKeyboard (const juce::String& window)
    {
        return waitWithPatience ([&] { return xdotool ({ "getwindowfocus" }).output.trim() == window; });
    }

    // The X window id of the first visible window with this title, once there is one.
    juce::String windowTitled (const juce::String& title)
    {
        const auto search = xdotool ({ "search", "--sync", "--onlyvisible", "--name", "^" + title + "$" });
        return search.exitCode == 0 ? juce::StringArray::fromLines (search.output.trim())[0] : juce::String();
    }

    bool isOrange (const juce::Image& window, juce::Point<float> canvasPoint)
    {
        return coloursMatch (window.getPixelAt ((int) canvasPoint.x, (int) canvasPoint.y), Palette::orange);
    }

    // The focus ring around the preset bar (canvas (174, 16, 210, 24)): its left end, 3 units out.
    const juce::Point<float> presetBarRing { 171.0f, 28.0f };

    // The plug-in format the host window opens the editor of.
    enum class Format { vst3, lv2, clap };

    std::string formatName (const testing::TestParamInfo<Format>& info)
    {
        return info.param == Format::vst3 ? "Vst3" : info.param == Format::lv2 ? "Lv2" : "Clap";
    }

    // krumb-editor-shot holding its window open until the test has worked it, writing the keys
    // its own window receives to a file.
    class HeldWindow
    {
    public:
        HeldWindow (const juce::String& name, Format format)
            : png (juce::File (KRUMB_TEST_IMAGE_DIR).getChildFile ("keyboard-" + name + (format == Format::lv2 ? "-lv2" : format == Format::clap ? "-clap" : "") + ".png")),
              done (juce::File::createTempFile ("done")),
              hostKeys (juce::File::createTempFile ("keys"))
        {
            png.getParentDirectory().createDirectory();
            png.deleteFile();
            const auto plugin = format == Format::vst3 ? juce::StringArray { "--plugin", builtBundle().getFullPathName() }
                              : format == Format::lv2  ? juce::StringArray { "--lv2", builtLv2Bundle().getFullPathName() }
                                                       : juce::StringArray { "--plugin", builtClap().getFullPathName() };
            juce::StringArray command { KRUMB_EDITOR_SHOT_PATH, png.getFullPathName(), "--hold-until", done.getFullPathName(),
                                        "--keys-to", hostKeys.getFullPathName() };
            command.addArray (plugin);
            started = program.start (command);
        }

        ~HeldWindow()
        {
            done.create();
            program.waitForProcessToFinish (desktopPatienceMs);
            done.deleteFile();
            hostKeys.deleteFile();
        }

        // The keys the host's own window has received so far, as JUCE names them.
        juce::StringArray keysTheHostHad() const
        {
            juce::StringArray lines;
            hostKeys.readLines (lines);
            lines.removeEmptyStrings();
            return lines;
        }

        // Waits until the host has had `count` keys; all it had by then.
        juce::StringArray waitForHostKeys (int count) const
        {
            waitWithPatience ([&] { return keysTheHostHad().size() >= count; });
            return keysTheHostHad();
        }

        // Whether the X server gives the keyboard to the host's own window (not the editor's in it).
        bool hostHasKeyboard() const
        {
            return xdotool ({ "getwindowfocus", "-f" }).output.trim() == id;
        }

        // Waits for the window and gives it the keyboard; its X window id, empty if it never came.
        juce::String activate()
        {
            if (! started)
                return {};
            id = windowTitled ("Krumb");
            if (id.isEmpty())
                return {};
            xdotool ({ "windowactivate", id });
            if (! waitForKeyboard (id))
                return {};

            // A key the preset bar does not use shows the focus ring around it once the editor has
            // taken the keyboard; a key sent in the moment the window manager hands the keyboard
            // over can be lost, so this one is repeated until the ring shows.
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) desktopPatienceMs;
            while (juce::Time::getMillisecondCounter() < deadline)
            {
                keys ({ "x" });
                for (int look = 0; look < 10; ++look)
                {
                    if (isOrange (this->look(), presetBarRing))
                        return id;
                    juce::Thread::sleep (100);
                }
            }
            return {};
        }

        void keys (const juce::StringArray& names)
        {
            juce::StringArray args { "key", "--delay", "100" };
            args.addArray (names);
            EXPECT_EQ (xdotool (args).exitCode, 0);
        }

        // The window as the X server shows it now.
        juce::Image look() const
        {
            if (id.isEmpty())
                return {};
            const auto file = juce::File::createTempFile ("look.png");
            runCommand ({ "timeout", "10", "import", "-window", id, file.getFullPathName() });
            auto image = juce::ImageFileFormat::loadFrom (file);
            file.deleteFile();
            return image;
        }

        // Looks again until the window shows what is asked for, within the patience allowed.
        bool waitToSee (const std::function<bool (const juce::Image&)>& shows) const
        {
            return waitWithPatience ([&]
            {
                const auto image = look();
                return image.isValid() && shows (image);
            });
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
        juce::File png, done, hostKeys;
        juce::ChildProcess program;
        bool started = false;
        juce::String id;
    };
}

class EditorKeyboardWindow : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        KRUMB_NEEDS_DISPLAY();
    }
};

INSTANTIATE_TEST_SUITE_P (Formats, EditorKeyboardWindow, testing::Values (Format::vst3, Format::lv2, Format::clap), formatName);

// The window gives the keyboard to the preset bar; Tab reaches the twist knob, which End turns
// to its maximum, and the focus ring shows around it.
TEST_P (EditorKeyboardWindow, KeysFromTheWindowReachTheEditor)
{
    HeldWindow window ("twist-at-end", GetParam());
    ASSERT_TRUE (window.activate().isNotEmpty()) << "the editor's window did not appear";

    window.keys ({ "Tab", "End" });
    const auto twistAtEnd = [] (const juce::Image& w) { return isOrange (w, EditorCheckPoints::twist.three()); };
    EXPECT_TRUE (window.waitToSee (twistAtEnd)) << "the twist knob never reached its end";

    const auto shot = window.finish();
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (twistAtEnd (shot));
    EXPECT_TRUE (isOrange (shot, { 84.0f, 253.0f })) << "no focus ring left of the twist knob";
    EXPECT_FALSE (isOrange (shot, EditorCheckPoints::pitch.three())); // the next knob is untouched
}

// With a knob focused, the keys it does not use reach the host's window as if the editor had
// never had the keyboard, the ones the editor uses stay with it, and Escape gives the keyboard
// back to the host, whose window then has every key itself.
TEST_P (EditorKeyboardWindow, KeysTheEditorDoesNotUseGoToTheHost)
{
    HeldWindow window ("keys-to-host", GetParam());
    ASSERT_TRUE (window.activate().isNotEmpty()) << "the editor's window did not appear";

    // activate() sent x until the editor showed it had the keyboard: each went on to the host.
    const auto before = window.keysTheHostHad();
    ASSERT_FALSE (before.isEmpty()) << "the x the preset bar does not use never reached the host";
    for (const auto& key : before)
        EXPECT_EQ (key, "X");

    window.keys ({ "Tab", "space", "a", "F5", "ctrl+s", "Right", "End" });
    const juce::StringArray passedOn { "spacebar", "A", "F5", "ctrl + S" };
    auto had = window.waitForHostKeys (before.size() + passedOn.size());
    had.removeRange (0, before.size());
    EXPECT_EQ (had, passedOn) << "what the host had after the keys: " << had.joinIntoString (", ");

    // Tab, the arrow and End stayed with the editor: the twist knob has its focus ring and has
    // turned to its end, past its three o'clock point.
    const auto twistTurned = [] (const juce::Image& w) { return isOrange (w, EditorCheckPoints::twist.three()); };
    EXPECT_TRUE (window.waitToSee (twistTurned)) << "the twist knob did not turn";
    EXPECT_TRUE (isOrange (window.look(), { 84.0f, 253.0f })) << "no focus ring left of the twist knob";

    window.keys ({ "Escape" });
    EXPECT_TRUE (waitWithPatience ([&] { return window.hostHasKeyboard(); })) << "Escape did not give the keyboard back to the host's window";

    // Now the host's window has the keys from the X server, Tab included.
    const auto count = window.keysTheHostHad().size();
    window.keys ({ "b", "Tab" });
    auto after = window.waitForHostKeys (count + 2);
    after.removeRange (0, count);
    EXPECT_EQ (after, juce::StringArray ({ "B", "tab" })) << after.joinIntoString (", ");
}
