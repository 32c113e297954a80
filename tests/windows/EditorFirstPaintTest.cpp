#include "WindowsPaths.h"
#include "WindowsPlugins.h"
#include "support/ColourMatching.h"
#include "support/EditorCheckPoints.h"
#include "editor/EditorScale.h"
#include "process/WindowsApi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Windows' display scaling for the programs started while it exists (Wine reads it from the
    // registry as each program starts), then back as it was.
    class ScreenDpi
    {
    public:
        explicit ScreenDpi (DWORD dpi)
        {
            RegCreateKeyExW (HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
            DWORD size = sizeof (previous);
            hadValue = RegQueryValueExW (key, L"LogPixels", nullptr, nullptr, (BYTE*) &previous, &size) == ERROR_SUCCESS;
            RegSetValueExW (key, L"LogPixels", 0, REG_DWORD, (const BYTE*) &dpi, sizeof (dpi));
        }

        ~ScreenDpi()
        {
            if (hadValue)
                RegSetValueExW (key, L"LogPixels", 0, REG_DWORD, (const BYTE*) &previous, sizeof (previous));
            else
                RegDeleteValueW (key, L"LogPixels");
            RegCloseKey (key);
        }

    private:
        HKEY key {};
        DWORD previous = 0;
        bool hadValue = false;
    };

    // The editor's window as the screen shows it, taken by the project's host tool (aware of
    // each monitor's DPI, as current DAWs are), for the plug-in of one format.
    juce::Image editorShot (const WindowsPlugins::Format& format, const juce::String& name, const juce::StringArray& options)
    {
        const juce::File images (KRUMB_TEST_IMAGE_DIR);
        EXPECT_TRUE (images.createDirectory());
        const auto png = images.getChildFile (name + "-" + juce::String (format.name).toLowerCase() + ".png");
        png.deleteFile();
        juce::StringArray command { KRUMB_EDITOR_SHOT_PATH, png.getFullPathName(), "--plugin", format.path };
        command.addArray (options);
        const auto run = WindowsPaths::run (command);
        EXPECT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return juce::ImageFileFormat::loadFrom (png);
    }

    // Under Wine a JUCE 7 window paints once and never again, so only what the first paint draws
    // is compared: the background gradient, the section panel's frame and the knobs' value arcs,
    // each at its place on the canvas scaled to the window.
    void expectTheFirstPaintOf (const juce::Image& windows, const juce::Image& onLinux)
    {
        const float windowsFactor = (float) windows.getWidth() / (float) EditorScale::canvasWidth;
        const float linuxFactor = (float) onLinux.getWidth() / (float) EditorScale::canvasWidth;
        const auto compare = [&] (const char* what, juce::Point<float> canvasPoint)
        {
            const auto at = [&canvasPoint] (const juce::Image& image, float factor)
            {
                return image.getPixelAt ((int) std::floor (canvasPoint.x * factor), (int) std::floor (canvasPoint.y * factor));
            };
            EXPECT_TRUE (coloursMatch (at (windows, windowsFactor), at (onLinux, linuxFactor), 4)) << what;
        };

        compare ("gradient top", EditorCheckPoints::gradientTop);
        compare ("gradient bottom", EditorCheckPoints::gradientBottom);
        compare ("panel frame", EditorCheckPoints::panelFrame);
        for (const auto& knob : { EditorCheckPoints::twist, EditorCheckPoints::pitch, EditorCheckPoints::mix })
        {
            compare (knob.name, knob.nine());
            compare (knob.name, knob.three());
        }
    }

    juce::Image linuxWindowAt (const juce::String& scale)
    {
        return juce::ImageFileFormat::loadFrom (juce::File (KRUMB_LINUX_REFERENCES).getChildFile ("linux-scale-" + scale + ".png"));
    }
}

// The editor from the Windows VST3 and CLAP in a real window under Wine at 96 DPI, against the
// Linux build's window at the same scale.
TEST (WindowsEditor, FirstPaintMatchesTheLinuxWindowAtScaleOneAndTheLargestScale)
{
    const ScreenDpi unscaled (96);
    for (const auto& format : WindowsPlugins::formats)
    {
        for (const juce::String scale : { "1.0", "1.3" })
        {
            SCOPED_TRACE (juce::String (format.name) + " at scale " + scale);
            const auto windows = editorShot (format, "windows-scale-" + scale, { "--scale", scale });
            const auto onLinux = linuxWindowAt (scale);
            ASSERT_TRUE (windows.isValid());
            ASSERT_TRUE (onLinux.isValid());
            ASSERT_EQ (windows.getBounds(), onLinux.getBounds());
            expectTheFirstPaintOf (windows, onLinux);
        }
    }
}

// At Windows' 150 % display scaling (144 DPI), and in a host that scales its plug-ins' windows
// by 1.5 itself (VST3's content scale, CLAP's set_scale on top of the desktop's), the editor
// opens at 1.5 times its own size, 558 x 502 at scale 1, drawn at that size from its first
// paint; its size limits scale alike.
TEST (WindowsEditor, OpensAtTheDesktopsScaleAndAtAHostsContentScale)
{
    const auto onLinux = linuxWindowAt ("1.0");
    ASSERT_TRUE (onLinux.isValid());
    const juce::Rectangle<int> atOneAndAHalf { 837, 753 }; // 558 x 1.5, 502 x 1.5

    struct Case { const char* name; DWORD dpi; juce::StringArray options; };
    const Case cases[] {
        { "windows-144-dpi", 144, { "--scale", "1.0" } },
        { "windows-content-scale-1.5", 96, { "--scale", "1.0", "--content-scale", "1.5" } },
    };
    // Asked for far more or far less, the editor takes its largest and smallest sizes, 1.3 and
    // 0.6 times the canvas, times 1.5 (1088 x 979 and 502 x 452, within a few pixels of JUCE's
    // rounding on the way through the window's units).
    struct Limit { const char* ask; juce::Point<int> expected; };
    const Limit limits[] { { "3000x3000", { 1088, 979 } }, { "10x10", { 502, 452 } } };

    for (const auto& format : WindowsPlugins::formats)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (format.name) + ", " + c.name);
            const ScreenDpi dpi (c.dpi);
            const auto windows = editorShot (format, c.name, c.options);
            ASSERT_TRUE (windows.isValid());
            EXPECT_EQ (windows.getBounds(), atOneAndAHalf);
            expectTheFirstPaintOf (windows, onLinux);
        }

        const ScreenDpi dpi (144);
        for (const auto& limit : limits)
        {
            SCOPED_TRACE (juce::String (format.name) + ", asked for " + limit.ask);
            const auto windows = editorShot (format, "windows-144-dpi-limit", { "--scale", "1.0", "--resize", limit.ask });
            ASSERT_TRUE (windows.isValid());
            EXPECT_NEAR (windows.getWidth(), limit.expected.x, 3);
            EXPECT_NEAR (windows.getHeight(), limit.expected.y, 3);
        }
    }
}
