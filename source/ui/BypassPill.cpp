#include "ui/BypassPill.h"

#include "ui/Capsule.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/PressKeys.h"

BypassPill::BypassPill()
{
    setTitle ("Bypass");
    setDescription ("Lets the input through untouched while on");
}

BypassPill::~BypassPill() = default;

bool BypassPill::keyPressed (const juce::KeyPress& key)
{
    return clickOnPressKey (*this, key);
}

void BypassPill::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const Capsule pill (getLocalBounds().toFloat().reduced (1.0f));
    const auto on = getToggleState();

    pill.fill (g, on ? Palette::cyan.withAlpha (0.9f) : Palette::panel);
    pill.outline (g, 0.0f,
                  shouldDrawButtonAsHighlighted ? Palette::outline.brighter (0.3f) : Palette::outline,
                  1.2f);

    g.setColour (on ? Palette::background : Palette::textDim);
    g.setFont (Fonts::sans (10.0f, Fonts::Style::bold));
    g.drawText ("BYPASS", getLocalBounds(), juce::Justification::centred, true);
}
