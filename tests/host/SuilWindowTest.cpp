#include "host/Lv2TestSupport.h"
#include "support/CommandRun.h"
#include "support/DesktopPatience.h"
#include "support/EditorCheckPoints.h"
#include "support/FramedPicture.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

// The LV2 editor from the built bundle as Ardour 7 shows it: embedded with suil's X11 in GTK 2
// wrapper in a resizable GTK 2 window (suil-gtk2-host, tests/host/SuilGtk2Host.c), worked with the
// window manager and the pointer as a person does.
namespace
{
    CommandRun xdotool (const juce::StringArray& args)
    {
        juce::StringArray command { "timeout", juce::String (desktopPatienceMs / 1000), "xdotool" };
        command.addArray (args);
        return runCommand (command, desktopPatienceMs + 5000);
    }

    class SuilWindow
    {
    public:
        SuilWindow()
            : done (juce::File::createTempFile ("done")), ports (juce::File::createTempFile ("ports"))
        {
            ports.deleteFile();
            started = program.start ({ KRUMB_SUIL_GTK2_HOST_PATH, builtLv2Bundle().getFullPathName(), lv2PluginUri(),
                                       lv2PluginUri() + "#UI", done.getFullPathName(), ports.getFullPathName() });
            if (started)
            {
                const auto search = xdotool ({ "search", "--sync", "--onlyvisible", "--name", "^Krumb$" });
                id = search.exitCode == 0 ? juce::StringArray::fromLines (search.output.trim())[0] : juce::String();
            }
        }

        ~SuilWindow()
        {
            done.create();
            program.waitForProcessToFinish (desktopPatienceMs);
            done.deleteFile();
            ports.deleteFile();
        }

        bool shows() const { return id.isNotEmpty(); }

        // Where the window is and how large, as the X server has it.
        juce::Rectangle<int> geometry() const
        {
            juce::Rectangle<int> area;
            for (const auto& line : juce::StringArray::fromLines (xdotool ({ "getwindowgeometry", "--shell", id }).output))
            {
                const auto value = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
                if (line.startsWith ("X=")) area.setX (value);
                if (line.startsWith ("Y=")) area.setY (value);
                if (line.startsWith ("WIDTH=")) area.setWidth (value);
                if (line.startsWith ("HEIGHT=")) area.setHeight (value);
            }
            return area;
        }

        // Asks the window manager for a size, as a user dragging the window's frame does; whether
        // the window then takes the size expected, within the patience.
        bool resize (int width, int height, juce::Point<int> expected) const
        {
            xdotool ({ "windowsize", id, juce::String (width), juce::String (height) });
            return waitWithPatience ([&] { return geometry().getBottomRight() - geometry().getPosition() == expected; });
        }

        juce::Image look() const
        {
            const auto file = juce::File::createTempFile ("look.png");
            runCommand ({ "timeout", "10", "import", "-window", id, file.getFullPathName() });
            auto image = juce::ImageFileFormat::loadFrom (file);
            file.deleteFile();
            return image;
        }

        juce::StringArray portLines() const
        {
            juce::StringArray lines;
            ports.readLines (lines);
            lines.removeEmptyStrings();
            return lines;
        }

    private:
        juce::File done, ports;
        juce::ChildProcess program;
        bool started = false;
        juce::String id;
    };
}

// The window opens at the editor's size and the window manager makes it larger and smaller again,
// down to the editor's smallest picture (335 x 301) and no further: no size it was given becomes
// its smallest (JUCE's LV2 client made each one the smallest in suil 0.10.18).
TEST (SuilGtk2Window, TheWindowManagerGrowsAndShrinksItFreelyDownToTheEditorsSmallest)
{
    KRUMB_NEEDS_DISPLAY();
    const SuilWindow window;
    ASSERT_TRUE (window.shows()) << "the host's window did not appear";
    EXPECT_TRUE (waitWithPatience ([&] { return window.geometry().getWidth() == 558 && window.geometry().getHeight() == 502; }))
        << window.geometry().toString();

    struct Case { int width, height, gotWidth, gotHeight; };
    for (const auto& c : { Case { 450, 420, 450, 420 }, Case { 1000, 900, 1000, 900 }, Case { 450, 420, 450, 420 },
                           Case { 250, 200, 335, 301 }, Case { 700, 600, 700, 600 } })
        EXPECT_TRUE (window.resize (c.width, c.height, { c.gotWidth, c.gotHeight }))
            << "asked for " << c.width << " x " << c.height << ", got " << window.geometry().toString();

    // At 1000 x 900 the window is the editor's all over: its largest picture (1.3) centred on its
    // background, the grip in the corner (the places of EditorWindowShot's framed windows).
    ASSERT_TRUE (window.resize (1000, 900, { 1000, 900 }));
    const FramedPicture::Placement placement { 1.3f, { 137, 123 } };
    EXPECT_TRUE (waitWithPatience ([&]
    {
        const auto image = window.look();
        return image.isValid() && image.getWidth() == 1000 && FramedPicture::backgroundAllAround (image, placement)
               && FramedPicture::pictureInPlace (image, placement) && FramedPicture::gripInTheCorner (image, placement);
    }));
}

// In suil's window a knob dragged with the pointer writes its port inside the host's touch gesture.
TEST (SuilGtk2Window, AKnobDraggedWritesItsPortInsideTheHostsTouchGesture)
{
    KRUMB_NEEDS_DISPLAY();
    const SuilWindow window;
    ASSERT_TRUE (window.shows()) << "the host's window did not appear";
    ASSERT_TRUE (waitWithPatience ([&] { return window.geometry().getWidth() == 558; }));

    const auto knob = window.geometry().getPosition() + EditorCheckPoints::twist.centre.toInt();
    juce::StringArray drag { "mousemove", juce::String (knob.x), juce::String (knob.y), "sleep", "0.3", "mousedown", "1" };
    for (int step = 1; step <= 4; ++step)
        drag.addArray ({ "sleep", "0.1", "mousemove", juce::String (knob.x), juce::String (knob.y - 20 * step) });
    drag.addArray ({ "sleep", "0.3", "mouseup", "1" });
    ASSERT_EQ (xdotool (drag).exitCode, 0);

    // The twist knob is port 4 (dsp.ttl: the four audio ports, then the parameters in order).
    ASSERT_TRUE (waitWithPatience ([&] { return window.portLines().contains ("touch 4 off"); }))
        << window.portLines().joinIntoString (", ");
    const auto lines = window.portLines();
    EXPECT_EQ (lines[0], "touch 4 on");
    EXPECT_EQ (lines[lines.size() - 1], "touch 4 off");
    ASSERT_GE (lines.size(), 3);
    EXPECT_TRUE (lines[1].startsWith ("write 4 "));
    EXPECT_GT (lines[lines.size() - 2].fromLastOccurrenceOf (" ", false, false).getFloatValue(), 0.6f);
}
