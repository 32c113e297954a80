#include "host/BundleTestSupport.h"
#include "host/ClapTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "support/ColourMatching.h"
#include "support/EditorCheckPoints.h"
#include "support/FramedPicture.h"
#include "support/NeedsDisplay.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using FramedPicture::gradientTop, FramedPicture::gradientBottom, FramedPicture::backgroundAt;

    struct Shot
    {
        bool finished = false;
        int exitCode = -1;
        juce::String messages;
        juce::Image image;
    };

    // krumb-editor-shot run on a built plug-in (the VST3 unless told) as from a shell, with any
    // further options (no scale: the one the plug-in holds); the picture stays in the build folder.
    Shot takeShot (const juce::String& scale, const juce::StringArray& options = {}, const juce::String& name = "window",
                   const juce::File& plugin = builtBundle())
    {
        const auto png = juce::File (KRUMB_TEST_IMAGE_DIR).getChildFile (name + "-scale-" + (scale.isEmpty() ? "held" : scale) + ".png");
        png.getParentDirectory().createDirectory();
        png.deleteFile();

        juce::StringArray command { KRUMB_EDITOR_SHOT_PATH, png.getFullPathName(), "--plugin", plugin.getFullPathName() };
        if (scale.isNotEmpty())
            command.addArray ({ "--scale", scale });
        command.addArray (options);

        Shot shot;
        juce::ChildProcess program;
        if (! program.start (command))
            return shot;

        shot.finished = program.waitForProcessToFinish (60000);
        if (! shot.finished)
            program.kill();

        shot.messages = program.readAllProcessOutput();
        shot.exitCode = (int) program.getExitCode();
        shot.image = juce::ImageFileFormat::loadFrom (png);
        return shot;
    }

    // A window picture at some editor scale, read at points of the design canvas.
    struct Window
    {
        juce::Image image;
        float scale;

        juce::Point<int> pixelOf (juce::Point<float> canvasPoint) const
        {
            return { (int) std::floor (canvasPoint.x * scale), (int) std::floor (canvasPoint.y * scale) };
        }

        juce::Colour at (juce::Point<float> canvasPoint) const
        {
            const auto pixel = pixelOf (canvasPoint);
            return image.getPixelAt (pixel.x, pixel.y);
        }

        // The background under the pixel's centre.
        juce::Colour backgroundUnder (juce::Point<float> canvasPoint) const
        {
            return backgroundAt (((float) pixelOf (canvasPoint).y + 0.5f) / scale);
        }
    };

    const juce::Colour knobTrack { 0xff2c2838 };

    // How many pixels of two pictures of one size differ at all, and the first of them.
    struct Difference
    {
        int pixels = 0;
        juce::Point<int> first;
    };

    Difference differenceBetween (const juce::Image& a, const juce::Image& b)
    {
        Difference difference;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y) && difference.pixels++ == 0)
                    difference.first = { x, y };
        return difference;
    }

    // Pixels of the mascot's bounds (canvas (28, 90, 502, 118) at scale 1) in the pink of its left
    // glitch ghost, which is drawn only while the sound is busy: a magenta hue, clearly coloured.
    int pinkPixelsAroundTheMascot (const juce::Image& window)
    {
        int count = 0;
        for (int y = 90; y < 90 + 118; ++y)
            for (int x = 28; x < 28 + 502; ++x)
            {
                const auto pixel = window.getPixelAt (x, y);
                const auto hueDegrees = pixel.getHue() * 360.0f;
                count += hueDegrees > 300.0f && hueDegrees < 345.0f && pixel.getSaturation() > 0.4f && pixel.getBrightness() > 0.2f;
            }
        return count;
    }
}

// The editor from the built bundle, in a real window on the X display, as the X server shows it.
TEST (EditorWindowShot, LooksAsDrawnAtScaleOneAndTheLargestScale)
{
    KRUMB_NEEDS_DISPLAY();

    struct Case { const char* scale; int width, height; };
    for (const auto& c : { Case { "1.0", 558, 502 }, Case { "1.3", 725, 653 } })
    {
        SCOPED_TRACE (juce::String ("scale ") + c.scale);
        const auto shot = takeShot (c.scale);
        ASSERT_TRUE (shot.finished);
        ASSERT_EQ (shot.exitCode, 0) << shot.messages;
        ASSERT_TRUE (shot.image.isValid());
        ASSERT_EQ (shot.image.getWidth(), c.width);
        ASSERT_EQ (shot.image.getHeight(), c.height);

        const Window window { shot.image, (float) c.width / 558.0f };

        // Background: lighter at the top than at the bottom, each close to its end of the gradient.
        const auto top = window.at (EditorCheckPoints::gradientTop), bottom = window.at (EditorCheckPoints::gradientBottom);
        EXPECT_TRUE (coloursMatch (top, gradientTop, 2));
        EXPECT_TRUE (coloursMatch (bottom, gradientBottom, 2));
        EXPECT_GT (top.getBrightness(), bottom.getBrightness());

        // The section panel's frame (its left edge at x 14, 1.5 thick): orange at 0.45 over the
        // panel's fill at 0.72 over the background.
        const auto frame = EditorCheckPoints::panelFrame;
        EXPECT_TRUE (coloursMatch (window.at (frame), over (over (window.backgroundUnder (frame), Palette::panel.withAlpha (0.72f)),
                                                            Palette::orange.withAlpha (0.45f))));

        // At their default of 0.5 the twist and pitch arcs run from 7 to 12 o'clock: the knob's
        // colour at 9, the bare track at 3. The mix arc, at 1, covers the whole track.
        struct Arc { EditorCheckPoints::KnobArc knob; juce::Colour atNine, atThree; }; // the colours at 9 and at 3 o'clock
        for (const auto& arc : { Arc { EditorCheckPoints::twist, Palette::orange, knobTrack },
                                 Arc { EditorCheckPoints::pitch, Palette::cyan, knobTrack },
                                 Arc { EditorCheckPoints::mix, Palette::text, Palette::text } })
        {
            EXPECT_TRUE (coloursMatch (window.at (arc.knob.nine()), arc.atNine)) << arc.knob.name;
            EXPECT_TRUE (coloursMatch (window.at (arc.knob.three()), arc.atThree)) << arc.knob.name;
        }

        // The ON pill's lamp dot is lit: only the editor's timer turns the pill on.
        EXPECT_TRUE (coloursMatch (window.at (EditorCheckPoints::onLamp), Palette::orange));
    }
}

// The editor's first paint through the CLAP, in the project's CLAP host, and through the LV2, as
// suil hosts it, is the VST3 editor's in JUCE's VST3 host, pixel for pixel, at scale 1 and at the
// largest, the scale set in each format's state as a host restores a session.
TEST (EditorWindowShot, TheClapAndLv2EditorsFirstPaintIsTheVst3Editors)
{
    KRUMB_NEEDS_DISPLAY();

    struct Format { const char* name; juce::StringArray options; juce::File plugin; };
    const Format formats[] { { "clap", {}, builtClap() }, { "lv2", { "--lv2", builtLv2Bundle().getFullPathName() }, builtBundle() } };
    for (const auto* scale : { "1.0", "1.3" })
    {
        const auto vst3 = takeShot (scale, {}, "first-paint-vst3");
        ASSERT_TRUE (vst3.finished);
        ASSERT_EQ (vst3.exitCode, 0) << vst3.messages;
        ASSERT_TRUE (vst3.image.isValid());

        for (const auto& format : formats)
        {
            SCOPED_TRACE (juce::String (format.name) + " at scale " + scale);
            const auto shot = takeShot (scale, format.options, juce::String ("first-paint-") + format.name, format.plugin);
            ASSERT_TRUE (shot.finished);
            ASSERT_EQ (shot.exitCode, 0) << shot.messages;
            ASSERT_EQ (shot.image.getBounds(), vst3.image.getBounds());
            const auto difference = differenceBetween (shot.image, vst3.image);
            EXPECT_EQ (difference.pixels, 0) << "the first at " << difference.first.toString();
        }
    }
}

// An LV2 host's interface scale (the ui:scaleFactor option) on top of the editor's own: at 1.5 the
// editor opens at 837 x 753 (558 x 502 times 1.5), drawn at that scale.
TEST (EditorWindowShot, TheLv2EditorOpensAtTheHostsScaleFactor)
{
    KRUMB_NEEDS_DISPLAY();

    const auto shot = takeShot ({}, { "--lv2", builtLv2Bundle().getFullPathName(), "--content-scale", "1.5" }, "lv2-factor");
    ASSERT_TRUE (shot.finished);
    ASSERT_EQ (shot.exitCode, 0) << shot.messages;
    ASSERT_TRUE (shot.image.isValid());
    EXPECT_EQ (shot.image.getWidth(), 837);
    EXPECT_EQ (shot.image.getHeight(), 753);

    const Window window { shot.image, 1.5f };
    EXPECT_TRUE (coloursMatch (window.at (EditorCheckPoints::gradientTop), gradientTop, 2));
    EXPECT_TRUE (coloursMatch (window.at (EditorCheckPoints::twist.nine()), Palette::orange));
    EXPECT_TRUE (coloursMatch (window.at (EditorCheckPoints::twist.three()), knobTrack));
    EXPECT_TRUE (coloursMatch (window.at (EditorCheckPoints::onLamp), Palette::orange));
}

// The screenshot tool drives the plug-in with the demo loop on an audio thread of its own while
// the editor is open: the mascot, which only moves with the processor's activity, glitches.
TEST (EditorWindowShot, MascotGlitchesWhileTheDemoLoopPlays)
{
    KRUMB_NEEDS_DISPLAY();

    const auto resting = takeShot ("1.0", {}, "mascot-resting");
    const auto playing = takeShot ("1.0", { "--play" }, "mascot-playing");

    for (const auto* shot : { &resting, &playing })
    {
        ASSERT_TRUE (shot->finished);
        ASSERT_EQ (shot->exitCode, 0) << shot->messages;
        ASSERT_TRUE (shot->image.isValid());
        ASSERT_EQ (shot->image.getWidth(), 558);
    }

    EXPECT_EQ (pinkPixelsAroundTheMascot (resting.image), 0);
    EXPECT_GT (pinkPixelsAroundTheMascot (playing.image), 100);
}

// The window manager resizes the host's window beyond the editor's limits, and the host gives the
// plug-in's view that size as it is, without asking for its limits (as Ardour's plug-in window
// does), for the VST3 and the LV2: the whole window is the editor's. The places, worked out by
// hand, are those of the editor's own test (EditorFixture.AWindowOfAnySizeIsTheEditorAllOver).
TEST (EditorWindowShot, AWindowTheWindowManagerResizesIsTheEditorAllOver)
{
    KRUMB_NEEDS_DISPLAY();

    struct Case { const char* size; int width, height; FramedPicture::Placement placement; };
    const Case cases[] { { "1000x900", 1000, 900, { 1.3f, { 137, 123 } } }, { "250x200", 250, 200, { 0.6f, { 0, 0 } } } };
    for (const juce::String format : { "vst3", "lv2" })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (format + " " + c.size);
            juce::StringArray options { "--window-size", c.size };
            if (format == "lv2")
                options.addArray ({ "--lv2", builtLv2Bundle().getFullPathName() });
            const auto shot = takeShot ({}, options, "framed-" + format + "-" + c.size);
            ASSERT_TRUE (shot.finished);
            ASSERT_EQ (shot.exitCode, 0) << shot.messages;
            ASSERT_TRUE (shot.image.isValid());
            ASSERT_EQ (shot.image.getWidth(), c.width);
            ASSERT_EQ (shot.image.getHeight(), c.height);

            EXPECT_TRUE (FramedPicture::backgroundAllAround (shot.image, c.placement));
            EXPECT_TRUE (FramedPicture::pictureInPlace (shot.image, c.placement));
            EXPECT_TRUE (FramedPicture::gripInTheCorner (shot.image, c.placement));
        }
}
