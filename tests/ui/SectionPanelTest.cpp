#include "ui/Palette.h"
#include "ui/Rendering.h"
#include "ui/SectionPanel.h"

namespace
{
    // The panel as the editor places it: 530 x 330, title area (18, 10, 440, 22).
    const juce::Rectangle<float> titleArea { 18.0f, 10.0f, 440.0f, 22.0f };

    std::function<bool (juce::Colour)> near (juce::Colour expected)
    {
        return [expected] (juce::Colour c) { return channelDistance (c, expected) <= 24; };
    }
}

using SectionPanelDrawing = ScaledRendering;

TEST_P (SectionPanelDrawing, TranslucentFillAccentFrameAndTitle)
{
    struct Case { const char* name; juce::String title; juce::Colour accent; };
    const Case cases[] = {
        { "untitled", "", Palette::orange },
        { "krumb", "KRUMB", Palette::orange },
        { "krumb-cyan", "KRUMB", Palette::cyan },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SectionPanel panel;
        panel.setBounds (0, 0, 530, 330);
        panel.title = c.title;
        panel.accent = c.accent;
        const Rendering rendering (panel, scale(), imageName (juce::String ("panel-") + c.name));

        const auto fill = Palette::panel.withAlpha (0.72f);
        EXPECT_TRUE (coloursMatch (rendering.at ({ 265.0f, 200.0f }), fill)) << "fill";
        // The 1.5-thick frame covers the outermost 1.5 units, over the fill.
        EXPECT_TRUE (coloursMatch (rendering.at ({ 0.5f, 165.0f }), over (fill, c.accent.withAlpha (0.45f)))) << "frame";
        EXPECT_TRUE (coloursMatch (rendering.at ({ 529.5f, 165.0f }), over (fill, c.accent.withAlpha (0.45f)))) << "frame";
        EXPECT_EQ (rendering.at ({ 1.0f, 1.0f }).getAlpha(), 0) << "rounded corner";

        const auto title = rendering.boundsWhere (near (c.accent), titleArea);
        if (c.title.isEmpty())
        {
            EXPECT_TRUE (title.isEmpty());
            continue;
        }
        ASSERT_FALSE (title.isEmpty());
        EXPECT_NEAR (title.getX(), 19.0f, 1.5f) << "left-aligned";
        EXPECT_NEAR (title.getCentreY(), titleArea.getCentreY(), 1.5f) << "vertically centred";
        EXPECT_GT (title.getWidth(), 40.0f);
        EXPECT_LT (title.getWidth(), 80.0f);
    }
}

TEST_P (SectionPanelDrawing, LongTitleEndsInAnEllipsisBeforeTheOnPill)
{
    SectionPanel panel;
    panel.setBounds (0, 0, 530, 330);
    panel.title = "A SECTION TITLE FAR TOO LONG TO FIT IN FRONT OF THE ON PILL AT THE TOP RIGHT";
    const Rendering rendering (panel, scale(), imageName ("panel-long-title"));

    const auto title = rendering.boundsWhere (near (Palette::orange), titleArea.expanded (0.0f, 4.0f).withRight (530.0f));
    ASSERT_FALSE (title.isEmpty());
    EXPECT_LE (title.getRight(), titleArea.getRight() + 1.0f / scale());
    EXPECT_GT (title.getRight(), titleArea.getRight() - 20.0f);

    const auto lastStroke = rendering.boundsWhere (near (Palette::orange),
                                                   title.withTrimmedLeft (title.getWidth() - 2.0f).expanded (0.0f, 1.0f));
    EXPECT_GT (lastStroke.getY(), title.getCentreY()) << "the last glyph is not a dot on the baseline";
}

KRUMB_AT_EDITOR_SCALES (SectionPanelDrawing);
