#include "ui/BypassPill.h"
#include "ui/OnPill.h"
#include "ui/Palette.h"
#include "ui/Rendering.h"

#include <cmath>
#include <memory>

namespace
{
    constexpr int inkTolerance = 24;

    // JUCE's brighter(k): each of red, green and blue moves to 255 - (255 - c) / (1 + k).
    juce::Colour lightened (juce::Colour c, float k)
    {
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + k)); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    std::function<bool (juce::Colour)> near (juce::Colour expected)
    {
        return [expected] (juce::Colour c) { return channelDistance (c, expected) <= inkTolerance; };
    }

    // Distance of a point from the border of a capsule whose round ends have radius area.height / 2.
    float distanceFromCapsuleBorder (juce::Rectangle<float> area, juce::Point<float> p)
    {
        const auto radius = area.getHeight() / 2.0f;
        const juce::Line<float> spine (area.getX() + radius, area.getCentreY(), area.getRight() - radius, area.getCentreY());
        juce::Point<float> nearest;
        return std::abs (spine.getDistanceFromPoint (p, nearest) - radius);
    }

    struct SwitchCase
    {
        const char* name;
        std::function<std::unique_ptr<juce::Button>()> make;
        int width, height;
        bool lit;
        juce::Point<float> fillPoint;
        juce::Colour fill;
        juce::Colour text;
        juce::Point<float> textCentre;
        juce::Rectangle<float> outlined;   // centre line of the outline
        float outlineHalfWidth;
        bool hoverLightensOutline;
    };

    std::unique_ptr<juce::Button> makeBypass() { return std::make_unique<BypassPill>(); }
    std::unique_ptr<juce::Button> makeOn() { return std::make_unique<OnPill>(); }

    // The bypass pill as the editor places it (84 x 26) and the ON pill (50 x 20).
    // Fill samples sit between the pill's edge and its text; the ON pill's text box starts
    // at 9 and is 40 wide, so "ON" is centred at 29 rather than 25.
    const juce::Colour onPanel = lightened (Palette::panel, 0.08f);
    const SwitchCase switchCases[] = {
        { "bypass-lit", makeBypass, 84, 26, true, { 8.0f, 13.0f }, Palette::cyan.withAlpha (0.9f),
          over (Palette::cyan.withAlpha (0.9f), Palette::background), { 42.0f, 13.0f }, { 1.0f, 1.0f, 82.0f, 24.0f }, 0.6f, true },
        { "bypass-unlit", makeBypass, 84, 26, false, { 8.0f, 13.0f }, Palette::panel,
          Palette::textDim, { 42.0f, 13.0f }, { 1.0f, 1.0f, 82.0f, 24.0f }, 0.6f, true },
        { "on-lit", makeOn, 50, 20, true, { 16.0f, 10.0f }, Palette::orange.withAlpha (0.22f),
          Palette::orange, { 29.0f, 10.0f }, { 1.5f, 1.5f, 47.0f, 17.0f }, 0.75f, false },
        { "on-unlit", makeOn, 50, 20, false, { 16.0f, 10.0f }, onPanel,
          Palette::textDim, { 29.0f, 10.0f }, { 1.5f, 1.5f, 47.0f, 17.0f }, 0.5f, true },
    };

    std::unique_ptr<juce::Button> makeSwitch (const SwitchCase& c, bool hovered)
    {
        auto button = c.make();
        button->setBounds (0, 0, c.width, c.height);
        button->setToggleState (c.lit, juce::dontSendNotification);
        button->setState (hovered ? juce::Button::buttonOver : juce::Button::buttonNormal);
        return button;
    }
}

using SwitchPills = ScaledRendering;

TEST_P (SwitchPills, FillAndCentredTextShowTheState)
{
    for (const auto& c : switchCases)
    {
        SCOPED_TRACE (c.name);
        auto pill = makeSwitch (c, false);
        const Rendering rendering (*pill, scale(), imageName (c.name));

        EXPECT_TRUE (coloursMatch (rendering.at (c.fillPoint), c.fill, 4)) << "fill";

        // Text ink inside the outline and right of the ON pill's lamp dot, which may share its colour.
        const auto ink = rendering.boundsWhere (near (c.text), { 14.0f, 3.0f, (float) c.width - 24.0f, (float) c.height - 6.0f });
        ASSERT_FALSE (ink.isEmpty()) << "no text in " << c.text.toDisplayString (true);
        EXPECT_NEAR (ink.getCentreX(), c.textCentre.x, 1.5f);
        EXPECT_NEAR (ink.getCentreY(), c.textCentre.y, 1.5f);
    }
}

TEST_P (SwitchPills, OnPillShowsItsLampDotAndAccentOutline)
{
    // Lamp dot: 18 * 0.34 = 6.12 across, left edge at 6, so centred at (9.06, 10).
    const juce::Point<float> dotCentre (9.06f, 10.0f);

    OnPill lit;
    lit.accent = Palette::cyan;
    lit.setBounds (0, 0, 50, 20);
    lit.setToggleState (true, juce::dontSendNotification);
    const Rendering litRendering (lit, scale(), imageName ("on-lit-cyan"));
    EXPECT_TRUE (coloursMatch (litRendering.at (dotCentre), Palette::cyan));
    EXPECT_TRUE (coloursMatch (litRendering.at ({ 16.0f, 10.0f }), Palette::cyan.withAlpha (0.22f), 4));
    // The 1.5-thick outline runs along y = 1.5 and covers 0.75 to 2.25.
    EXPECT_TRUE (coloursMatch (litRendering.at ({ 25.0f, 1.5f }), Palette::cyan));

    OnPill unlit;
    unlit.setBounds (0, 0, 50, 20);
    const Rendering unlitRendering (unlit, scale(), imageName ("on-unlit-dot"));
    EXPECT_TRUE (coloursMatch (unlitRendering.at (dotCentre), over (onPanel, Palette::textDim.withAlpha (0.5f))));
}

TEST_P (SwitchPills, HoverLightensOnlyTheOutline)
{
    for (const auto& c : switchCases)
    {
        SCOPED_TRACE (c.name);
        auto plain = makeSwitch (c, false);
        auto hovered = makeSwitch (c, true);
        const Rendering plainRendering (*plain, scale(), imageName (juce::String (c.name) + "-plain"));
        const Rendering hoveredRendering (*hovered, scale(), imageName (juce::String (c.name) + "-hover"));

        // A pixel touches the outline if its centre lies within half a pixel diagonal of the stroke.
        const auto reach = c.outlineHalfWidth + 0.75f / scale();
        int changed = 0;
        hoveredRendering.compareWith (plainRendering, [&] (juce::Colour h, juce::Colour p, juce::Point<float> at)
        {
            if (h == p)
                return;
            ++changed;
            EXPECT_LE (distanceFromCapsuleBorder (c.outlined, at), reach) << "changed away from the outline at " << at.toString();
            EXPECT_GT (h.getPerceivedBrightness(), p.getPerceivedBrightness()) << "at " << at.toString();
        });

        if (c.hoverLightensOutline)
            EXPECT_GT (changed, 20);
        else
            EXPECT_EQ (changed, 0);
    }
}

TEST_P (SwitchPills, BypassTextTooWideForThePillEndsInAnEllipsis)
{
    // Too narrow for "BYPASS": the text stays inside, ending in dots on the baseline.
    BypassPill pill;
    pill.setBounds (0, 0, 34, 26);
    const Rendering rendering (pill, scale(), imageName ("bypass-narrow"));

    const auto ink = rendering.boundsWhere (near (Palette::textDim), { 3.0f, 3.0f, 28.0f, 20.0f });
    ASSERT_FALSE (ink.isEmpty());
    const auto lastStroke = rendering.boundsWhere (near (Palette::textDim),
                                                   ink.withTrimmedLeft (ink.getWidth() - 1.5f).expanded (0.0f, 1.0f));
    EXPECT_GT (lastStroke.getY(), ink.getCentreY()) << "the last glyph is not a dot on the baseline";
}

KRUMB_AT_EDITOR_SCALES (SwitchPills);
