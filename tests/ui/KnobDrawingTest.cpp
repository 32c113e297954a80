#include "ui/InitSlider.h"
#include "ui/KrumbLookAndFeel.h"
#include "ui/Palette.h"
#include "ui/Rendering.h"

#include <cmath>
#include <optional>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // JUCE's default rotary travel, which the knobs keep.
    constexpr float startAngle = 1.2f * pi;
    constexpr float endAngle = 2.8f * pi;

    const juce::Colour trackColour { 0xff2c2838 };
    constexpr int strokeTolerance = 24;

    // A knob as the editor sets one up, drawn by the theme.
    struct Knob
    {
        Knob (juce::Rectangle<int> bounds, double value, std::optional<juce::Colour> ownColour)
        {
            slider.setLookAndFeel (&lookAndFeel);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setValue (value, juce::dontSendNotification);
            if (ownColour)
                slider.setColour (juce::Slider::rotarySliderFillColourId, *ownColour);
            slider.setBounds (bounds);
        }

        ~Knob() { slider.setLookAndFeel (nullptr); }

        KrumbLookAndFeel lookAndFeel;
        InitSlider slider;
    };

    juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    // The pointer: a dark centre dot inside a ring in the value colour.
    void expectPointerAt (const Rendering& rendering, juce::Point<float> p, juce::Colour valueColour)
    {
        EXPECT_TRUE (coloursMatch (rendering.at (p), Palette::background)) << "pointer centre";
        for (const auto offset : { juce::Point<float> (2.45f, 0.0f), juce::Point<float> (-2.45f, 0.0f),
                                   juce::Point<float> (0.0f, 2.45f), juce::Point<float> (0.0f, -2.45f) })
            EXPECT_TRUE (coloursMatch (rendering.closestNear (p + offset, valueColour), valueColour, strokeTolerance))
                << "pointer ring at offset " << offset.toString();
    }
}

TEST (KrumbLookAndFeelColours, StockWidgetsTakeThePalette)
{
    struct Assignment { int colourId; juce::uint32 argb; };
    const Assignment table[] = {
        { juce::Slider::rotarySliderFillColourId, 0xffff7a2f },
        { juce::Slider::rotarySliderOutlineColourId, 0xff322c40 },
        { juce::Slider::thumbColourId, 0xff4fe3ff },
        { juce::Slider::textBoxTextColourId, 0xffefe8f5 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Label::textColourId, 0xffefe8f5 },
        { juce::ComboBox::backgroundColourId, 0xff1d1a26 },
        { juce::ComboBox::textColourId, 0xffefe8f5 },
        { juce::ComboBox::outlineColourId, 0xff3a3448 },
        { juce::ComboBox::arrowColourId, 0xff958ba6 },
        { juce::PopupMenu::backgroundColourId, 0xff1d1a26 },
        { juce::PopupMenu::textColourId, 0xffefe8f5 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffff7a2f },
        { juce::PopupMenu::highlightedTextColourId, 0xff14121a },
        { juce::PopupMenu::headerTextColourId, 0xff958ba6 },
        { juce::AlertWindow::backgroundColourId, 0xff1d1a26 },
        { juce::AlertWindow::textColourId, 0xffefe8f5 },
        { juce::AlertWindow::outlineColourId, 0xff3a3448 },
        { juce::TextEditor::backgroundColourId, 0xff14121a },
        { juce::TextEditor::textColourId, 0xffefe8f5 },
        { juce::TextEditor::highlightedTextColourId, 0xff14121a },
        { juce::TextEditor::highlightColourId, 0xffff7a2f },
        { juce::TextEditor::outlineColourId, 0xff3a3448 },
        { juce::TextEditor::focusedOutlineColourId, 0xff4fe3ff },
        { juce::TextButton::buttonColourId, 0xff1d1a26 },
        { juce::TextButton::textColourOffId, 0xffefe8f5 },
    };

    const KrumbLookAndFeel theme;
    for (const auto& assignment : table)
        EXPECT_EQ (theme.findColour (assignment.colourId).getARGB(), assignment.argb)
            << "colour id 0x" << juce::String::toHexString (assignment.colourId);

    const juce::LookAndFeel_V4 stock;
    for (const int untouched : { (int) juce::ResizableWindow::backgroundColourId, (int) juce::Slider::trackColourId,
                                 (int) juce::TextButton::textColourOnId })
        EXPECT_EQ (theme.findColour (untouched).getARGB(), stock.findColour (untouched).getARGB())
            << "colour id 0x" << juce::String::toHexString (untouched);
}

using KnobDrawing = ScaledRendering;

TEST_P (KnobDrawing, ValueArcAndPointerFollowTheValueInTheKnobsOwnColour)
{
    struct Case { const char* name; std::optional<juce::Colour> ownColour; juce::Colour expected; };
    const Case colours[] = { { "default", std::nullopt, Palette::orange }, { "cyan", Palette::cyan, Palette::cyan } };

    // A 44-unit knob: reduced by 3 it is 38 across, so r = 19 about (22, 22).
    const juce::Point<float> centre (22.0f, 22.0f);
    const float r = 19.0f;

    for (const auto& colour : colours)
        for (const float value : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (colour.name) + " knob at " + juce::String (value));
            Knob knob ({ 0, 0, 44, 44 }, value, colour.ownColour);
            const Rendering rendering (knob.slider, scale(),
                                       imageName (juce::String ("knob-") + colour.name + "-" + juce::String (value, 1)));

            const auto angle = startAngle + value * (endAngle - startAngle);
            expectPointerAt (rendering, onCircle (centre, 0.52f * r, angle), colour.expected);

            for (const float along : { 0.05f, 0.25f, 0.45f, 0.55f, 0.75f, 0.95f })
            {
                const auto point = onCircle (centre, 0.92f * r, startAngle + along * (endAngle - startAngle));
                const auto expected = along < value ? colour.expected : trackColour;
                EXPECT_TRUE (coloursMatch (rendering.closestNear (point, expected), expected, strokeTolerance))
                    << "arc at " << along << " of the travel";
            }
        }
}

TEST_P (KnobDrawing, BodyRimAndTrackLookTheSameWhateverTheKnobColour)
{
    Knob orangeKnob ({ 0, 0, 44, 44 }, 0.0, std::nullopt);
    Knob cyanKnob ({ 0, 0, 44, 44 }, 0.0, Palette::cyan);
    const Rendering orange (orangeKnob.slider, scale(), imageName ("knob-body-orange"));
    const Rendering cyan (cyanKnob.slider, scale(), imageName ("knob-body-cyan"));

    // At the minimum only the pointer, 3.4 units around its centre, carries the knob colour.
    const auto pointer = onCircle ({ 22.0f, 22.0f }, 0.52f * 19.0f, startAngle);
    int compared = 0;
    orange.compareWith (cyan, [&] (juce::Colour a, juce::Colour b, juce::Point<float> at)
    {
        if (at.getDistanceFrom (pointer) > 3.4f + 1.5f / scale())
        {
            EXPECT_EQ (a.getARGB(), b.getARGB()) << "at " << at.toString();
            ++compared;
        }
    });
    EXPECT_GT (compared, 1000);
}

TEST_P (KnobDrawing, TinyBoundsStillShowThePointerDots)
{
    // Bounds of 6 or less leave nothing after the 3-unit margin: r = 0 and the
    // centre is the reduced rectangle's corner at (3, 3).
    for (const int size : { 6, 4 })
    {
        SCOPED_TRACE ("size " + juce::String (size));
        Knob knob ({ 0, 0, size, size }, 0.5, std::nullopt);
        const Rendering rendering (knob.slider, scale(), imageName ("knob-tiny-" + juce::String (size)));

        EXPECT_TRUE (coloursMatch (rendering.at ({ 3.0f, 3.0f }), Palette::background));
        EXPECT_TRUE (coloursMatch (rendering.closestNear ({ 0.55f, 3.0f }, Palette::orange), Palette::orange,
                                   strokeTolerance));
    }
}

KRUMB_AT_EDITOR_SCALES (KnobDrawing);
