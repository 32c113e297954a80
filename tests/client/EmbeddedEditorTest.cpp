// The editor in a window of a host's on the X display, as the project's LV2 and CLAP clients embed
// it: its sizes, the hints its window gives the host, and the grip as the only asker of a size.

#include <gtest/gtest.h> // before X11's macros (None, Bool)

#include "client/EmbeddedEditor.h"
#include "desktop/WindowSupport.h"
#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/CommandRun.h"
#include "support/DesktopPatience.h"
#include "support/NeedsDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>

namespace
{
    // The host's own window: a plain top-level window, larger than any editor in these tests.
    struct HostWindow : juce::Component
    {
        HostWindow()
        {
            setOpaque (true);
            setBounds (40, 40, 1500, 1400);
            addToDesktop (0);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
        void* parent() const { return getWindowHandle(); }
    };

    // The size hints of an X window, as an embedding host (suil) reads them.
    struct Hints
    {
        bool hasMinimum = false, hasMaximum = false;
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };

    struct Connection
    {
        Display* const display = XOpenDisplay (nullptr);
        ~Connection() { XCloseDisplay (display); }
    };

    Hints hintsOf (void* window)
    {
        const Connection x;
        XSizeHints hints {};
        long supplied = 0;
        XGetWMNormalHints (x.display, (::Window) (juce::pointer_sized_uint) window, &hints, &supplied);
        return { (hints.flags & PMinSize) != 0, (hints.flags & PMaxSize) != 0, hints.min_width, hints.min_height,
                 hints.max_width, hints.max_height };
    }

    juce::Point<int> screenPositionOf (void* window)
    {
        const Connection x;
        int left = 0, top = 0;
        ::Window child = 0;
        XTranslateCoordinates (x.display, (::Window) (juce::pointer_sized_uint) window, DefaultRootWindow (x.display), 0, 0, &left, &top, &child);
        return { left, top };
    }

    class EmbeddedEditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            KRUMB_NEEDS_DISPLAY();
            ASSERT_EQ (WindowSupport::problem(), juce::String());
        }

        std::unique_ptr<EmbeddedEditor> open (float storedScale, float hostScale)
        {
            processor.uiScale.store (storedScale);
            auto editor = std::make_unique<EmbeddedEditor> (processor, host.parent(), hostScale);
            hintsAtCreation = hintsOf (editor->getNativeWindow());
            editor->onEditorResize = [this, window = editor->getNativeWindow()] (int width, int height)
            {
                requests.push_back ({ width, height });
                hintsAtRequest = hintsOf (window);
            };
            WindowSupport::runMessageLoopUntil ([&] { return WindowSupport::isMapped (host); }, desktopPatienceMs);
            return editor;
        }

        TemporaryHome home;
        KrumbAudioProcessor processor;
        HostWindow host;
        std::vector<std::pair<int, int>> requests;

        // Where suil reads the window's hints: when the editor has been made, and with each size
        // the editor asks for.
        Hints hintsAtCreation, hintsAtRequest;
    };
}

// The window opens at the editor's stored scale times the host's, and its limits are the editor's
// smallest and largest pictures (the canvas, 558 x 502, at 0.6 and 1.3) at the host's scale.
TEST_F (EmbeddedEditorTest, OpensAtTheStoredScaleTimesTheHostsWithTheLimitsAtTheHostsScale)
{
    struct Case { float stored, host; int width, height; EmbeddedEditor::Limits limits; };
    const Case cases[] {
        { 1.0f, 1.0f, 558, 502, { 335, 301, 725, 653, 558.0 / 502.0 } },
        { 0.8f, 1.5f, 669, 603, { 502, 452, 1088, 980, 558.0 / 502.0 } }, // 446 x 402, 335 x 301 and 725 x 653 at 1.5, halves to even
        { 1.0f, 2.0f, 1116, 1004, { 670, 602, 1450, 1306, 558.0 / 502.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored) + " at host scale " + juce::String (c.host));
        const auto editor = open (c.stored, c.host);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);

        const auto limits = editor->getLimits();
        EXPECT_EQ (limits.minWidth, c.limits.minWidth);
        EXPECT_EQ (limits.minHeight, c.limits.minHeight);
        EXPECT_EQ (limits.maxWidth, c.limits.maxWidth);
        EXPECT_EQ (limits.maxHeight, c.limits.maxHeight);
        EXPECT_DOUBLE_EQ (limits.aspect, c.limits.aspect);

        // The window's hints name the smallest size and no largest within reach.
        const auto hints = hintsAtCreation;
        EXPECT_TRUE (hints.hasMinimum);
        EXPECT_EQ (hints.minWidth, c.limits.minWidth);
        EXPECT_EQ (hints.minHeight, c.limits.minHeight);
        EXPECT_TRUE (! hints.hasMaximum || (hints.maxWidth > 4000 && hints.maxHeight > 4000));
        EXPECT_NEAR (processor.uiScale.load(), c.stored, 0.002f); // the editor's own scale is the stored one
    }
}

// The host's sizes, larger and smaller than the editor's limits: the window takes each as it is,
// the editor's picture follows within its limits, the window's hints stay the smallest picture
// (none of the sizes becomes the smallest), and no size is asked back of the host.
TEST_F (EmbeddedEditorTest, TakesTheHostsSizesAsTheyAreAndNeverAsksForThemBack)
{
    const auto editor = open (1.0f, 1.0f);
    struct Case { int width, height; float editorScale; };
    for (const auto& c : { Case { 1000, 900, 1.3f }, Case { 250, 200, 0.6f }, Case { 600, 540, 600.0f / 558.0f }, Case { 558, 502, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);
        const auto hints = hintsOf (editor->getNativeWindow());
        EXPECT_EQ (hints.minWidth, 335);
        EXPECT_EQ (hints.minHeight, 301);

        WindowSupport::runMessageLoop (50);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_NEAR (processor.uiScale.load(), c.editorScale, 0.0001f);
    }
    EXPECT_TRUE (requests.empty());

    // A new host scale keeps the editor's own size: the window's changes with it, unasked.
    editor->setScale (2.0f);
    EXPECT_EQ (editor->getWidth(), 1116);
    EXPECT_EQ (editor->getHeight(), 1004);
    EXPECT_EQ (editor->getLimits().minWidth, 670);
    EXPECT_TRUE (requests.empty());
}

// What a host that asks how to fit a size is told: the picture's size nearest to it within the
// limits, worked out by hand from the canvas (558 x 502).
TEST_F (EmbeddedEditorTest, FitsAHostsSizeToThePicture)
{
    struct Case { float host; int width, height, fittedWidth, fittedHeight; };
    const Case cases[] {
        { 1.0f, 1000, 1000, 725, 653 },  // past the largest scale, 1.3
        { 1.0f, 600, 400, 445, 400 },    // the height sets the scale: 400 / 502
        { 1.0f, 446, 900, 446, 401 },    // the width sets it: 446 / 558, so 401.2 high
        { 1.0f, 100, 100, 335, 301 },    // below the smallest, 0.6
        { 2.0f, 1000, 1000, 1000, 900 }, // at host scale 2: 500 x 450 of the editor's units, 1000 / 1116
    };
    for (const auto& c : cases)
    {
        const auto editor = open (1.0f, c.host);
        int width = c.width, height = c.height;
        EXPECT_TRUE (editor->adjustSize (width, height));
        EXPECT_EQ (width, c.fittedWidth) << c.width << " x " << c.height << " at " << c.host;
        EXPECT_EQ (height, c.fittedHeight) << c.width << " x " << c.height << " at " << c.host;
    }
}

// A drag of the editor's resize grip with the pointer, as a person makes it: the window takes the
// editor's new size and asks the host for exactly that, once the drag has moved it; the window's
// hints stay the editor's smallest size.
TEST_F (EmbeddedEditorTest, TheGripAsksTheHostForTheSizeItWasDraggedTo)
{
    const auto editor = open (1.0f, 1.0f);
    WindowSupport::runMessageLoop (300);
    const auto topLeft = screenPositionOf (editor->getNativeWindow());
    const auto grip = topLeft + juce::Point<int> (558 - 5, 502 - 5);

    juce::StringArray drag { "xdotool", "mousemove", juce::String (grip.x), juce::String (grip.y), "sleep", "0.2", "mousedown", "1" };
    for (int step = 1; step <= 5; ++step)
        drag.addArray ({ "sleep", "0.1", "mousemove", juce::String (grip.x - 20 * step), juce::String (grip.y - 20 * step) });
    drag.addArray ({ "sleep", "0.2", "mouseup", "1" });

    juce::ChildProcess xdotool;
    ASSERT_TRUE (xdotool.start (drag));
    EXPECT_TRUE (WindowSupport::runMessageLoopUntil ([&] { return ! xdotool.isRunning(); }, desktopPatienceMs));
    WindowSupport::runMessageLoop (200);

    ASSERT_FALSE (requests.empty()) << "the grip asked for no size";
    const auto [width, height] = requests.back();
    EXPECT_LT (width, 558);
    EXPECT_GE (width, 335);
    EXPECT_NEAR ((double) width / height, 558.0 / 502.0, 0.01);
    EXPECT_EQ (editor->getWidth(), width);
    EXPECT_EQ (editor->getHeight(), height);
    EXPECT_NEAR (processor.uiScale.load(), width / 558.0f, 0.002f);

    EXPECT_EQ (hintsAtRequest.minWidth, 335);
    EXPECT_EQ (hintsAtRequest.minHeight, 301);
}
