#include "ui/KrumbyMascot.h"

#include "ui/Palette.h"

namespace
{
    constexpr float ghostThreshold = 0.3f;
    constexpr int mouthSlots = 5;

    struct FigureColours
    {
        juce::Colour body, dark, light, lamp;
    };

    // Where the figure stands in bounds and how big it is.
    struct Stage
    {
        explicit Stage (juce::Rectangle<float> bounds)
            : s (juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.6f),
              cx (bounds.getCentreX()),
              cy (bounds.getCentreY() + 6.0f)
        {
        }

        float s, cx, cy;
    };

    // One figure centred on (cx, cy): from the side bolts' outer edges (0.59 s either side) and
    // the antenna lamp's top corner (0.77 s up) to the body outline's outer edge (0.47 s down).
    juce::Rectangle<float> figureArea (float cx, float cy, float s)
    {
        return juce::Rectangle<float>::leftTopRightBottom (cx - 0.59f * s, cy - 0.77f * s, cx + 0.59f * s, cy + 0.47f * s);
    }

    juce::Rectangle<float> centredBox (float cx, float cy, float width, float height)
    {
        return juce::Rectangle<float> (width, height).withCentre ({ cx, cy });
    }

    // The union of an area over every figure a pose draws: the robot, moved by the jitter, and
    // its two ghosts while they show.
    template <typename AreaOfFigure>
    juce::Rectangle<float> overEveryFigure (const Stage& stage, float jitterX, float jitterY, float ghostOffset,
                                            AreaOfFigure areaOf)
    {
        auto area = areaOf (stage.cx + jitterX, stage.cy + jitterY);
        if (ghostOffset > ghostThreshold)
            area = area.getUnion (areaOf (stage.cx - ghostOffset, stage.cy)).getUnion (areaOf (stage.cx + ghostOffset, stage.cy));
        return area;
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

    // The line both eyes are centred on, for a figure centred on cy.
    float eyeLineOf (float cy, float s) { return cy - 0.13f * s; }

    // The eyes' outer shapes; everything else of an eye is drawn inside them.
    juce::Rectangle<float> leftEyeBox (float cx, float eyeLine, float s, float openness)
    {
        return centredBox (cx - 0.28f * s, eyeLine, 0.22f * s, 0.22f * s * openness);
    }

    juce::Rectangle<float> rightEyeBox (float cx, float eyeLine, float s, float openness)
    {
        return centredBox (cx + 0.22f * s, eyeLine, 0.26f * s, 0.26f * s * openness);
    }

    // Both eyes keep their centres on the eye line and are squashed vertically by openness.
    void drawEyes (juce::Graphics& g, float cx, float eyeLine, float s, float openness,
                   const FigureColours& colours)
    {
        const auto lx = cx - 0.28f * s;
        g.setColour (colours.dark);
        g.fillRoundedRectangle (leftEyeBox (cx, eyeLine, s, openness), 0.015f * s);
        g.setColour (colours.lamp);
        g.fillRoundedRectangle (centredBox (lx, eyeLine, 0.099f * s, 0.099f * s * openness), 0.01f * s);

        const auto rx = cx + 0.22f * s;
        g.setColour (colours.dark);
        g.fillEllipse (rightEyeBox (cx, eyeLine, s, openness));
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

bool KrumbyMascot::Pose::operator== (const Pose& other) const
{
    return jitterX == other.jitterX && jitterY == other.jitterY && ghostOffset == other.ghostOffset
        && glow == other.glow && eyeOpen == other.eyeOpen;
}

KrumbyMascot::Pose KrumbyMascot::pose() const
{
    return { jitterX, jitterY, ghostOffset, glow, eyeOpen };
}

juce::Rectangle<float> KrumbyMascot::areaCoveredBy (const Pose& p) const
{
    const Stage stage (getLocalBounds().toFloat());
    return overEveryFigure (stage, p.jitterX, p.jitterY, p.ghostOffset,
                            [&] (float x, float y) { return figureArea (x, y, stage.s); });
}

juce::Rectangle<float> KrumbyMascot::eyesAreaCoveredBy (const Pose& a, const Pose& b) const
{
    const Stage stage (getLocalBounds().toFloat());
    const auto s = stage.s;
    const auto openness = juce::jmax (a.eyeOpen, b.eyeOpen);
    return overEveryFigure (stage, a.jitterX, a.jitterY, a.ghostOffset, [&] (float x, float y)
    {
        const auto eyeLine = eyeLineOf (y, s);
        return leftEyeBox (x, eyeLine, s, openness).getUnion (rightEyeBox (x, eyeLine, s, openness));
    });
}

juce::Rectangle<int> KrumbyMascot::areaToRepaint() const
{
    const auto now = pose();
    if (now == painted)
        return {};

    // A blink moves nothing but the eyes, and nothing else drawn depends on how open they are.
    auto nowWithPaintedEyes = now;
    nowWithPaintedEyes.eyeOpen = painted.eyeOpen;
    const bool onlyEyesMoved = nowWithPaintedEyes == painted;
    const auto area = onlyEyesMoved ? eyesAreaCoveredBy (now, painted)
                                    : areaCoveredBy (painted).getUnion (areaCoveredBy (now));

    // One unit of margin for the edge pixels that antialiasing touches.
    return area.expanded (1.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

bool KrumbyMascot::repaintIfChanged()
{
    if (const auto area = areaToRepaint(); ! area.isEmpty())
        repaint (area);

    const bool moved = pose() != lastChecked;
    lastChecked = pose();
    return moved;
}

void KrumbyMascot::paint (juce::Graphics& g)
{
    painted = pose();

    const Stage stage (getLocalBounds().toFloat());
    const auto s = stage.s;
    const auto cx = stage.cx;
    const auto cy = stage.cy;

    // The shadow stays on the ground while the robot shakes.
    g.setColour (Palette::shadow.withAlpha (0.35f));
    g.fillEllipse (cx - 0.62f * s, cy + 0.55f * s, 1.24f * s, 0.2f * s);

    if (ghostOffset > ghostThreshold)
    {
        drawFigure (g, cx - ghostOffset, cy, s, Palette::pink.withAlpha (0.3f), true);
        drawFigure (g, cx + ghostOffset, cy, s, Palette::cyan.withAlpha (0.3f), true);
    }

    drawFigure (g, cx + jitterX, cy + jitterY, s, Palette::clear, false);
}

void KrumbyMascot::drawFigure (juce::Graphics& g, float cx, float cy, float s, juce::Colour tint, bool tinted)
{
    const FigureColours colours { tinted ? tint : Palette::rust,
                                  tinted ? tint : Palette::mascotDark,
                                  tinted ? tint : Palette::mascotLight,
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

    drawEyes (g, cx, eyeLineOf (cy, s), s, eyeOpen, colours);
    drawMouth (g, cx, cy, s, glow, colours, ! tinted);
}
