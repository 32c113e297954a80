#include "ui/KrumbyMascot.h"

#include "ui/Palette.h"

namespace
{
    const juce::Colour darkTone { 0xff1a1410 };
    const juce::Colour lightTone { 0xffffd9b8 };

    constexpr float ghostThreshold = 0.3f;
    constexpr int mouthSlots = 5;

    struct FigureColours
    {
        juce::Colour body, dark, light, lamp;
    };

    juce::Rectangle<float> centredBox (float cx, float cy, float width, float height)
    {
        return juce::Rectangle<float> (width, height).withCentre ({ cx, cy });
    }

    void fillHexagon (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        juce::Path hexagon;
        for (int i = 0; i < 6; ++i)
        {
            const auto angle = juce::MathConstants<float>::pi / 6.0f
                             + (float) i * juce::MathConstants<float>::pi / 3.0f;
            const auto corner = centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * radius;
            if (i == 0)
                hexagon.startNewSubPath (corner);
            else
                hexagon.lineTo (corner);
        }
        hexagon.closeSubPath();
        g.fillPath (hexagon);
    }

    // Both eyes keep their centres on the eye line and are squashed vertically by openness.
    void drawEyes (juce::Graphics& g, float cx, float eyeLine, float s, float openness,
                   const FigureColours& colours)
    {
        const auto lx = cx - 0.28f * s;
        g.setColour (colours.dark);
        g.fillRoundedRectangle (centredBox (lx, eyeLine, 0.22f * s, 0.22f * s * openness), 0.015f * s);
        g.setColour (colours.lamp);
        g.fillRoundedRectangle (centredBox (lx, eyeLine, 0.099f * s, 0.099f * s * openness), 0.01f * s);

        const auto rx = cx + 0.22f * s;
        g.setColour (colours.dark);
        g.fillEllipse (centredBox (rx, eyeLine, 0.26f * s, 0.26f * s * openness));
        g.setColour (colours.light);
        g.fillEllipse (centredBox (rx, eyeLine, 0.104f * s, 0.104f * s * openness));
        g.setColour (colours.dark);
        g.fillEllipse (centredBox (rx, eyeLine, 0.0416f * s, 0.0416f * s * openness));
    }

    // The grille works as a level meter: glow 0.2 lights one slot fully, 1.0 all five.
    void drawMouth (juce::Graphics& g, float cx, float cy, float s, float glow,
                    const FigureColours& colours, bool showLevels)
    {
        const auto top = cy + 0.22f * s;
        for (int i = 0; i < mouthSlots; ++i)
        {
            const auto left = cx - 0.32f * s + (float) i * 0.135f * s;
            g.setColour (colours.dark);
            g.fillRoundedRectangle (left, top, 0.1f * s, 0.14f * s, 0.015f * s);

            const auto level = juce::jlimit (0.0f, 1.0f, glow * (float) mouthSlots - (float) i);
            if (showLevels && level > 0.05f)
            {
                g.setColour (Palette::cyan.withAlpha (0.25f + 0.6f * level));
                g.fillRoundedRectangle (left + 0.018f * s, top + 0.025f * s, 0.064f * s, 0.09f * s, 0.01f * s);
            }
        }
    }
}

KrumbyMascot::KrumbyMascot()
{
    setInterceptsMouseClicks (false, false);
}

KrumbyMascot::~KrumbyMascot() = default;

void KrumbyMascot::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto s = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.6f;
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY() + 6.0f;

    // The shadow stays on the ground while the robot shakes.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (cx - 0.62f * s, cy + 0.55f * s, 1.24f * s, 0.2f * s);

    if (ghostOffset > ghostThreshold)
    {
        drawFigure (g, cx - ghostOffset, cy, s, Palette::pink.withAlpha (0.3f), true);
        drawFigure (g, cx + ghostOffset, cy, s, Palette::cyan.withAlpha (0.3f), true);
    }

    drawFigure (g, cx + jitterX, cy + jitterY, s, juce::Colours::transparentBlack, false);
}

void KrumbyMascot::drawFigure (juce::Graphics& g, float cx, float cy, float s, juce::Colour tint, bool tinted)
{
    const FigureColours colours { tinted ? tint : Palette::rust,
                                  tinted ? tint : darkTone,
                                  tinted ? tint : lightTone,
                                  tinted ? tint : Palette::cyan };

    const juce::Rectangle<float> body (cx - 0.52f * s, cy - 0.46f * s, 1.04f * s, 0.92f * s);
    const auto k = 0.07f * s;
    const auto antennaX = cx + 0.182f * s;

    g.setColour (colours.body);
    g.drawLine (antennaX, body.getY(), antennaX, body.getY() - 0.22f * s, 0.035f * s);
    g.setColour (colours.lamp);
    fillHexagon (g, { antennaX, body.getY() - 0.24f * s }, k);

    if (tinted)
        g.setColour (tint);
    else
        g.setGradientFill (juce::ColourGradient (Palette::orange.brighter (0.12f), body.getTopLeft(),
                                                 Palette::rust, body.getBottomRight(), true));
    g.fillRoundedRectangle (body, k);

    g.setColour (tinted ? tint : Palette::rust.darker (0.35f));
    g.drawRoundedRectangle (body, k, 0.02f * s);

    g.setColour (colours.body);
    g.fillRoundedRectangle (body.getX() - 0.07f * s, cy - 0.1f * s, 0.07f * s, 0.2f * s, 0.02f * s);
    g.fillRoundedRectangle (body.getRight(), cy - 0.1f * s, 0.07f * s, 0.2f * s, 0.02f * s);

    if (! tinted)
    {
        const auto rivet = 0.035f * s;
        g.setColour (Palette::rust.darker (0.4f));
        g.fillEllipse (body.getX() + 0.05f * s, body.getY() + 0.05f * s, rivet, rivet);
        g.fillEllipse (body.getRight() - 0.09f * s, body.getY() + 0.05f * s, rivet, rivet);
        g.fillEllipse (body.getX() + 0.05f * s, body.getBottom() - 0.09f * s, rivet, rivet);

        g.setColour (Palette::rust.darker (0.2f).withAlpha (0.6f));
        g.fillEllipse (body.getRight() - 0.3f * s, body.getBottom() - 0.22f * s, 0.2f * s, 0.12f * s);
    }

    drawEyes (g, cx, cy - 0.13f * s, s, eyeOpen, colours);
    drawMouth (g, cx, cy, s, glow, colours, ! tinted);
}
