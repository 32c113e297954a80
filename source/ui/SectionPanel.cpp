#include "ui/SectionPanel.h"

#include "ui/Fonts.h"

namespace
{
    constexpr float cornerRadius = 14.0f;
    constexpr float frameThickness = 1.5f;
    // Room at the right of the title row for the ON pill.
    constexpr int titleRightMargin = 90;
}

SectionPanel::~SectionPanel() = default;

void SectionPanel::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();

    // Translucent, so the editor's background specks show faintly through.
    g.setColour (Palette::panel.withAlpha (0.72f));
    g.fillRoundedRectangle (b, cornerRadius);

    g.setColour (accent.withAlpha (0.45f));
    g.drawRoundedRectangle (b.reduced (frameThickness / 2.0f), cornerRadius, frameThickness);

    g.setColour (accent);
    g.setFont (Fonts::sans (17.0f, Fonts::Style::bold));
    g.drawText (title, juce::Rectangle<int> (18, 10, getWidth() - titleRightMargin, 22),
                juce::Justification::centredLeft, true);
}

std::unique_ptr<juce::AccessibilityHandler> SectionPanel::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}
