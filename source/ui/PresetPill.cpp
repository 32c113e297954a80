#include "ui/PresetPill.h"

#include "ui/Capsule.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
    // Press zones reach further in from each end than the drawn arrows.
    constexpr int arrowZoneWidth = 20;
    constexpr float arrowInset = 10.0f;
    constexpr float textInset = 18.0f;

    void call (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    }

    // direction +1 points the chevron left, -1 points it right.
    void drawChevron (juce::Graphics& g, float px, float py, float direction)
    {
        const auto halfWidth = 1.6f * direction;
        juce::Path chevron;
        chevron.startNewSubPath (px + halfWidth, py - 4.0f);
        chevron.lineTo (px - halfWidth, py);
        chevron.lineTo (px + halfWidth, py + 4.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.6f,
                                                     juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
    }
}

PresetPill::~PresetPill() = default;

void PresetPill::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PresetPill::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < arrowZoneWidth)
        call (onPrevious);
    else if (e.x > getWidth() - arrowZoneWidth)
        call (onNext);
    else
        call (onMenu);
}

void PresetPill::paint (juce::Graphics& g)
{
    const Capsule pill (getLocalBounds().toFloat());
    const auto b = pill.area();

    pill.fill (g, Palette::panel);
    pill.outline (g, 0.5f, Palette::outline, 1.0f);

    g.setColour (Palette::orange);
    drawChevron (g, b.getX() + arrowInset, b.getCentreY(), 1.0f);
    drawChevron (g, b.getRight() - arrowInset, b.getCentreY(), -1.0f);

    // A name too long for the space between the arrows is cut off, not abbreviated.
    g.setColour (Palette::text.withAlpha (presetMatches ? 1.0f : 0.72f));
    g.setFont (Fonts::sans (9.5f, Fonts::Style::bold));
    g.drawText (text, b.withTrimmedLeft (textInset).withTrimmedRight (textInset),
                juce::Justification::centred, false);
}
