#include "ui/KrumbyMascot.h"
#include "ui/Palette.h"
#include "ui/Rendering.h"
#include "ui/SectionPanel.h"

#include <array>
#include <cmath>
#include <optional>

namespace
{
    const juce::Colour darkTone { 0xff1a1410 };
    const juce::Colour lightTone { 0xffffd9b8 };
    const juce::Colour pinkGhost { 0xffff2ea6 };

    // The mascot as the editor places it, 502 x 118: s = 118 * 0.6 = 70.8, centred on (251, 65).
    constexpr float s = 70.8f;
    constexpr float cx = 251.0f;
    constexpr float cy = 65.0f;
    constexpr float eyeLine = cy - 0.13f * s;

    struct Pose
    {
        float jitterX = 0.0f, jitterY = 0.0f, ghostOffset = 0.0f, glow = 0.0f, eyeOpen = 1.0f;
    };

    void setPose (KrumbyMascot& mascot, const Pose& pose)
    {
        mascot.jitterX = pose.jitterX;
        mascot.jitterY = pose.jitterY;
        mascot.ghostOffset = pose.ghostOffset;
        mascot.glow = pose.glow;
        mascot.eyeOpen = pose.eyeOpen;
    }

    struct Mascot
    {
        explicit Mascot (const Pose& pose, juce::Rectangle<int> bounds = { 0, 0, 502, 118 })
        {
            mascot.setBounds (bounds);
            setPose (mascot, pose);
        }

        KrumbyMascot mascot;
    };

    // Centre of mouth slot i of a figure centred on (x, y); the lit bar shares it.
    juce::Point<float> slotCentre (int i, float x = cx, float y = cy)
    {
        return { x - 0.32f * s + (float) i * 0.135f * s + 0.05f * s, y + 0.22f * s + 0.07f * s };
    }

    juce::Colour litSlot (float alpha) { return over (darkTone, Palette::cyan.withAlpha (alpha)); }

    bool isDarkTone (juce::Colour c) { return channelDistance (c, darkTone) <= 12; }
    bool isBody (juce::Colour c) { return c.getAlpha() == 255 && c.getRed() > 120 && c.getRed() > c.getBlue(); }
}

using MascotDrawing = ScaledRendering;

TEST_P (MascotDrawing, RestingRobotStandsOnItsShadowWithOpenEyesAndDarkMouth)
{
    Mascot resting ({});
    const Rendering rendering (resting.mascot, scale(), imageName ("mascot-resting"));

    // The shadow's centre lies 0.65 s below the figure's centre, under the body.
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx, cy + 0.65f * s }), juce::Colours::black.withAlpha (0.35f)));
    EXPECT_TRUE (isBody (rendering.at ({ cx, cy + 0.1f * s })));

    // Left eye: a cyan lens; right eye: a light iris around a dark pupil in a dark socket.
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx - 0.28f * s, eyeLine }), Palette::cyan));
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx + 0.22f * s + 0.035f * s, eyeLine }), lightTone));
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx + 0.22f * s, eyeLine }), darkTone, 12));
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx + 0.22f * s + 0.09f * s, eyeLine }), darkTone));

    // Antenna lamp above the body.
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx + 0.182f * s, cy - 0.46f * s - 0.24f * s }), Palette::cyan));

    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (coloursMatch (rendering.at (slotCentre (i)), darkTone)) << "slot " << i;
}

TEST_P (MascotDrawing, GlowLightsTheMouthSlotsLikeAMeter)
{
    // Slot i's level is glow * 5 - i, limited to 0..1; above 0.05 it shows at alpha 0.25 + 0.6 * level.
    using Slots = std::array<std::optional<float>, 5>;
    struct Case { float glow; Slots alphas; };
    const Case cases[] = {
        { 0.01f, {} },
        { 0.02f, { 0.31f } },
        { 0.5f, { 0.85f, 0.85f, 0.55f } },
        { 1.0f, { 0.85f, 0.85f, 0.85f, 0.85f, 0.85f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("glow " + juce::String (c.glow));
        Mascot glowing ({ 0.0f, 0.0f, 0.0f, c.glow });
        const Rendering rendering (glowing.mascot, scale(), imageName ("mascot-glow-" + juce::String (c.glow)));

        for (int i = 0; i < 5; ++i)
        {
            const auto expected = c.alphas[(size_t) i] ? litSlot (*c.alphas[(size_t) i]) : darkTone;
            EXPECT_TRUE (coloursMatch (rendering.at (slotCentre (i)), expected)) << "slot " << i;
        }
    }
}

TEST_P (MascotDrawing, JitterMovesTheRobotButNotItsShadow)
{
    Mascot shaken ({ 20.0f, -4.0f, 0.0f, 0.2f });
    const Rendering rendering (shaken.mascot, scale(), imageName ("mascot-jitter"));

    EXPECT_TRUE (coloursMatch (rendering.at (slotCentre (0, cx + 20.0f, cy - 4.0f)), litSlot (0.85f)));
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx, cy + 0.65f * s }), juce::Colours::black.withAlpha (0.35f)));
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx - 0.45f * s, cy + 0.3f * s }), juce::Colours::transparentBlack))
        << "the robot's resting place is empty";
}

TEST_P (MascotDrawing, GhostsAppearOnlyAboveAnOffsetOfPointThree)
{
    Mascot still ({});
    const Rendering noGhosts (still.mascot, scale(), imageName ("mascot-ghost-0"));

    for (const auto& [offset, ghosts] : { std::pair { 0.3f, false }, std::pair { 0.31f, true } })
    {
        SCOPED_TRACE ("offset " + juce::String (offset));
        Mascot glitching ({ 0.0f, 0.0f, offset });
        const Rendering rendering (glitching.mascot, scale(), imageName ("mascot-ghost-" + juce::String (offset)));
        EXPECT_EQ (! rendering.samePixelsAs (noGhosts), ghosts);

        // Ghosts shifted by 0.31 units peek out just beyond the side bolts, the robot's widest parts.
        if (ghosts)
        {
            const auto changed = rendering.differenceBounds (noGhosts);
            const auto reach = 0.59f * s + offset;
            EXPECT_NEAR (changed.getX(), cx - reach, 1.0f / scale() + 0.05f);
            EXPECT_NEAR (changed.getRight(), cx + reach, 1.0f / scale() + 0.05f);
        }
    }
}

TEST_P (MascotDrawing, GhostsAreFlatTranslucentSilhouettesBehindTheRobot)
{
    // Ghosts 40 units to either side, mostly clear of the robot.
    const float offset = 40.0f;
    Mascot glitching ({ 0.0f, 0.0f, offset, 1.0f });
    Mascot still ({ 0.0f, 0.0f, 0.0f, 1.0f });
    const Rendering rendering (glitching.mascot, scale(), imageName ("mascot-ghosts-wide"));
    const Rendering robotOnly (still.mascot, scale(), imageName ("mascot-ghosts-none"));

    const auto pinkX = cx - offset, cyanX = cx + offset;
    const auto pinkBody = pinkGhost.withAlpha (0.3f);

    // Plain body, and where the rivet would be: one flat layer of tint.
    EXPECT_TRUE (coloursMatch (rendering.at ({ pinkX - 0.4f * s, cy + 0.05f * s }), pinkBody, 4));
    EXPECT_TRUE (coloursMatch (rendering.at ({ pinkX - 0.52f * s + 0.0675f * s, cy - 0.46f * s + 0.0675f * s }), pinkBody, 4))
        << "a ghost has no rivets";
    EXPECT_TRUE (coloursMatch (rendering.at ({ cyanX + 0.4f * s, cy + 0.05f * s }), Palette::cyan.withAlpha (0.3f), 4));

    // A mouth slot is the body plus one more layer (1 - 0.7^2 = 0.51); a lit bar would add a third.
    EXPECT_TRUE (coloursMatch (rendering.at (slotCentre (0, pinkX)), pinkGhost.withAlpha (0.51f), 4))
        << "a ghost's slots are not lit";

    // Where the robot stands, it covers the ghosts.
    EXPECT_TRUE (coloursMatch (rendering.at ({ cx, cy + 0.1f * s }), robotOnly.at ({ cx, cy + 0.1f * s }), 0));
}

TEST_P (MascotDrawing, BlinkSquashesBothEyesOntoTheEyeLine)
{
    // Columns through each socket beside its lens or iris: the left socket is 0.22 s tall,
    // the round right one 0.26 s * sqrt(1 - (0.07 / 0.13)^2) = 0.219 s tall 0.07 s off its centre.
    const float columns[] = { cx - 0.28f * s + 0.08f * s, cx + 0.22f * s + 0.07f * s };
    const float beside = 0.06f * s;

    for (const auto& [openness, open] : { std::pair { 1.0f, true }, std::pair { 0.15f, false } })
    {
        SCOPED_TRACE ("eyeOpen " + juce::String (openness));
        Mascot blinking ({ 0.0f, 0.0f, 0.0f, 0.0f, openness });
        const Rendering rendering (blinking.mascot, scale(), imageName ("mascot-eyes-" + juce::String (openness)));

        for (const auto x : columns)
        {
            EXPECT_TRUE (isDarkTone (rendering.at ({ x, eyeLine })));
            for (const auto dy : { -beside, beside })
            {
                const auto pixel = rendering.at ({ x, eyeLine + dy });
                EXPECT_TRUE (open ? isDarkTone (pixel) : isBody (pixel)) << "at " << dy << " from the eye line";
            }
        }
    }
}

TEST_P (MascotDrawing, FigureScalesWithTheShorterSideAndStaysCentred)
{
    struct Case { int width, height; };
    for (const auto& c : { Case { 502, 118 }, Case { 100, 300 }, Case { 200, 200 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        Mascot sized ({}, { 0, 0, c.width, c.height });
        const Rendering rendering (sized.mascot, scale(),
                                   imageName ("mascot-" + juce::String (c.width) + "x" + juce::String (c.height)));

        const auto size = (float) juce::jmin (c.width, c.height) * 0.6f;
        const auto centreX = (float) c.width / 2.0f;
        // A row between the rivets and the eyes crosses only the body and its outline.
        const auto rowY = (float) c.height / 2.0f + 6.0f - 0.33f * size;
        const auto body = rendering.boundsWhere ([] (juce::Colour p) { return p.getAlpha() >= 128; },
                                                 { 0.0f, rowY, (float) c.width, 1.0f });

        EXPECT_NEAR (body.getCentreX(), centreX, 1.0f);
        EXPECT_NEAR (body.getWidth(), 1.04f * size, 1.0f + 0.02f * size);
    }
}

TEST_P (MascotDrawing, RepaintCoversEveryChangedPixelAndKeepsToTheRobot)
{
    // Blinks and reopening eyes repaint no more than the eyes' band, 0.26 s high.
    struct Case { const char* name; Pose before, after; float tallest = 1.5f * s; };
    const Case cases[] = {
        { "glow", {}, { 0.0f, 0.0f, 0.0f, 0.6f } },
        { "blink", {}, { 0.0f, 0.0f, 0.0f, 0.0f, 0.15f }, 0.3f * s },
        { "eyes reopening", { 0.0f, 0.0f, 0.0f, 0.15f, 0.4f }, { 0.0f, 0.0f, 0.0f, 0.15f, 0.58f }, 0.3f * s },
        { "blink while shaking with ghosts", { 2.5f, -1.5f, 6.0f, 0.7f }, { 2.5f, -1.5f, 6.0f, 0.7f, 0.15f }, 0.3f * s },
        { "shake", { 1.5f, -2.0f, 0.0f, 0.3f }, { -3.2f, 2.7f, 0.0f, 0.3f } },
        { "ghosts appear", {}, { 0.0f, 0.0f, 6.5f, 0.2f } },
        { "ghosts go", { 2.0f, 1.0f, 7.0f, 0.9f }, { 0.0f, 0.0f, 0.25f, 0.9f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Mascot mascot (c.before);
        const Rendering before (mascot.mascot, scale(), imageName (juce::String ("mascot-before-") + c.name));
        EXPECT_TRUE (mascot.mascot.areaToRepaint().isEmpty()) << "nothing changed since the paint";

        auto& m = mascot.mascot;
        setPose (m, c.after);
        const auto area = m.areaToRepaint().toFloat();
        const Rendering after (m, scale(), imageName (juce::String ("mascot-after-") + c.name));

        const auto changed = after.differenceBounds (before);
        ASSERT_FALSE (changed.isEmpty());
        EXPECT_TRUE (area.contains (changed)) << area.toString() << " misses " << changed.toString();
        EXPECT_LT (area.getWidth(), 502.0f / 2.0f) << "the repaint keeps to the robot";
        EXPECT_LE (area.getHeight(), c.tallest + 3.0f);
        EXPECT_TRUE (m.areaToRepaint().isEmpty()) << "painted";
    }
}

TEST (MascotClicks, PassThroughToTheSectionPanel)
{
    SectionPanel panel;
    KrumbyMascot mascot;
    juce::Component partOfMascot;
    panel.setBounds (0, 0, 530, 330);
    panel.setVisible (true);
    panel.addAndMakeVisible (mascot);
    mascot.setBounds (14, 32, 502, 118);
    mascot.addAndMakeVisible (partOfMascot);
    partOfMascot.setBounds (mascot.getLocalBounds());

    for (const auto& point : { juce::Point<int> (265, 97), juce::Point<int> (20, 40), juce::Point<int> (500, 140) })
        EXPECT_EQ (panel.getComponentAt (point), &panel) << "at " << point.toString();
}

KRUMB_AT_EDITOR_SCALES (MascotDrawing);
