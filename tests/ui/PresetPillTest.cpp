#include "ui/Palette.h"
#include "ui/PresetPill.h"
#include "ui/Rendering.h"

namespace
{
    enum class Zone { previous, menu, next };

    struct CountingPill
    {
        explicit CountingPill (int width)
        {
            pill.setBounds (0, 0, width, 24);
            pill.onPrevious = [this] { ++previous; };
            pill.onMenu = [this] { ++menu; };
            pill.onNext = [this] { ++next; };
        }

        PresetPill pill;
        int previous = 0, menu = 0, next = 0;
    };

    juce::MouseEvent pressAt (PresetPill& pill, float x)
    {
        return mouseEventAt (pill, { x, 12.0f }, juce::ModifierKeys::leftButtonModifier);
    }

    // The pill as the editor places it: 210 x 24, text area from 18 to 192.
    PresetPill& placed (PresetPill& pill, const juce::String& text, bool matches)
    {
        pill.setBounds (0, 0, 210, 24);
        pill.text = text;
        pill.presetMatches = matches;
        return pill;
    }

    const juce::Rectangle<float> textArea { 18.0f, 0.0f, 174.0f, 24.0f };
}

TEST (PresetPillPresses, EndsStepThroughPresetsAndTheMiddleOpensTheMenu)
{
    struct Case { int width; float x; Zone expected; };
    const Case cases[] = {
        { 210, 0.0f, Zone::previous }, { 210, 19.0f, Zone::previous }, { 210, 20.0f, Zone::menu },
        { 210, 105.0f, Zone::menu }, { 210, 190.0f, Zone::menu }, { 210, 191.0f, Zone::next },
        { 210, 209.0f, Zone::next },
        // Narrower than 40 the zones overlap and the left one wins; no room is left for the menu.
        { 30, 11.0f, Zone::previous }, { 30, 19.0f, Zone::previous }, { 30, 20.0f, Zone::next },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + juce::String (c.width) + ", x " + juce::String (c.x));
        CountingPill counting (c.width);
        counting.pill.mouseDown (pressAt (counting.pill, c.x));

        EXPECT_EQ (counting.previous, c.expected == Zone::previous ? 1 : 0);
        EXPECT_EQ (counting.menu, c.expected == Zone::menu ? 1 : 0);
        EXPECT_EQ (counting.next, c.expected == Zone::next ? 1 : 0);
    }
}

TEST (PresetPillPresses, OnlyPressesAct)
{
    CountingPill counting (210);
    const juce::Point<float> from (100.0f, 12.0f), to (195.0f, 12.0f);
    counting.pill.mouseDrag (mouseEventAt (counting.pill, to, juce::ModifierKeys::leftButtonModifier, from));
    counting.pill.mouseUp (mouseEventAt (counting.pill, to, {}, from));
    EXPECT_EQ (counting.previous + counting.menu + counting.next, 0);

    counting.pill.mouseDown (pressAt (counting.pill, 5.0f));
    counting.pill.mouseDown (pressAt (counting.pill, 5.0f));
    EXPECT_EQ (counting.previous, 2) << "the second press of a double-click is a press of its own";
}

TEST (PresetPillPresses, PointingHandShowsOverThePill)
{
    PresetPill pill;
    pill.setBounds (0, 0, 210, 24);
    pill.mouseEnter (pressAt (pill, 105.0f));
    EXPECT_TRUE (pill.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

using PresetPillDrawing = ScaledRendering;

TEST_P (PresetPillDrawing, CapsuleWithOrangeChevronsPointingOutwards)
{
    PresetPill pill;
    const Rendering rendering (placed (pill, "INIT", true), scale(), imageName ("preset-init"));

    EXPECT_TRUE (coloursMatch (rendering.at ({ 30.0f, 12.0f }), Palette::panel)) << "fill";
    EXPECT_TRUE (coloursMatch (rendering.at ({ 105.0f, 0.5f }), Palette::outline)) << "outline";
    EXPECT_EQ (rendering.at ({ 0.5f, 0.5f }).getAlpha(), 0) << "round ends";

    // Each chevron's tip lies 1.6 units outwards of x 10 and 200; its open side 1.6 inwards.
    const auto tolerance = 40;
    EXPECT_TRUE (coloursMatch (rendering.closestNear ({ 8.9f, 12.0f }, Palette::orange), Palette::orange, tolerance));
    EXPECT_TRUE (coloursMatch (rendering.closestNear ({ 201.1f, 12.0f }, Palette::orange), Palette::orange, tolerance));
    EXPECT_TRUE (coloursMatch (rendering.at ({ 11.9f, 12.0f }), Palette::panel));
    EXPECT_TRUE (coloursMatch (rendering.at ({ 198.1f, 12.0f }), Palette::panel));
}

TEST_P (PresetPillDrawing, ModifiedPresetDimsOnlyTheText)
{
    PresetPill matching, modified;
    const Rendering full (placed (matching, "TAPE CHEW", true), scale(), imageName ("preset-matching"));
    const Rendering dimmed (placed (modified, "TAPE CHEW", false), scale(), imageName ("preset-modified"));

    ASSERT_FALSE (full.boundsWhere ([] (juce::Colour c) { return channelDistance (c, Palette::text) <= 24; }).isEmpty())
        << "the matching preset's text is drawn at full strength";

    // Each text pixel covers the panel by some fraction of the text colour; dimming scales that by 0.72.
    const auto inner = textArea.reduced (0.0f, 2.0f);
    int dimmedPixels = 0;
    dimmed.compareWith (full, [&] (juce::Colour d, juce::Colour f, juce::Point<float> at)
    {
        if (! inner.contains (at))
        {
            EXPECT_EQ (d.getARGB(), f.getARGB()) << "outside the text at " << at.toString();
            return;
        }
        const auto expected = Palette::panel.interpolatedWith (f, 0.72f);
        EXPECT_TRUE (coloursMatch (d, expected, 2)) << "at " << at.toString();
        dimmedPixels += d != f ? 1 : 0;
    });
    EXPECT_GT (dimmedPixels, 20);
}

TEST_P (PresetPillDrawing, LongNameIsCutAtTheTextAreaWithoutAnEllipsis)
{
    PresetPill empty, named;
    const Rendering blank (placed (empty, "", true), scale(), imageName ("preset-empty"));
    const Rendering longName (placed (named, "A VERY LONG PRESET NAME THAT CANNOT FIT BETWEEN THE ARROWS", true),
                              scale(), imageName ("preset-long-name"));

    const auto text = longName.differenceBounds (blank);

    // Antialiasing may touch the pixel that straddles the area's edge.
    const auto onePixel = 1.0f / scale();
    EXPECT_GE (text.getX(), textArea.getX() - onePixel);
    EXPECT_LE (text.getRight(), textArea.getRight() + onePixel);
    EXPECT_LT (text.getX(), textArea.getX() + 8.0f) << "the text fills the area";
    EXPECT_GT (text.getRight(), textArea.getRight() - 8.0f) << "the text fills the area";

    // The last glyph kept is a letter reaching up to the caps, not a dot on the baseline.
    const auto textPixel = [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.5f; };
    const auto lastStroke = longName.boundsWhere (textPixel, text.withTrimmedLeft (text.getWidth() - 2.0f).expanded (0.0f, 1.0f));
    EXPECT_LT (lastStroke.getY(), text.getCentreY());
}

TEST_P (PresetPillDrawing, PressWithoutCallbacksChangesNothing)
{
    PresetPill pill;
    const Rendering before (placed (pill, "INIT", true), scale(), imageName ("preset-before-press"));
    for (const float x : { 5.0f, 105.0f, 205.0f })
        pill.mouseDown (pressAt (pill, x));
    const Rendering after (pill, scale(), imageName ("preset-after-press"));
    EXPECT_TRUE (after.samePixelsAs (before));
}

KRUMB_AT_EDITOR_SCALES (PresetPillDrawing);
