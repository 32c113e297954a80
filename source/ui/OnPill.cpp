#include "ui/OnPill.h"

#include "ui/Capsule.h"
#include "ui/Fonts.h"
#include "ui/PressKeys.h"

OnPill::OnPill()
{
    setTitle ("On");
    setDescription ("Lit while the effect is active; pressing it switches the bypass");
    // Toggleable also when the editor turns click-toggling off: screen readers then read its state.
    setToggleable (true);
}

OnPill::~OnPill() = default;

bool OnPill::keyPressed (const juce::KeyPress& key)
{
    return clickOnPressKey (*this, key);
}

void OnPill::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const Capsule pill (getLocalBounds().toFloat().reduced (1.0f));
    const auto b = pill.area();
    const auto on = getToggleState();

    pill.fill (g, on ? accent.withAlpha (0.22f) : Palette::panel.brighter (0.08f));

    if (on)
        pill.outline (g, 0.5f, accent, 1.5f);
    else
        pill.outline (g, 0.5f,
                      shouldDrawButtonAsHighlighted ? Palette::outline.brighter (0.35f) : Palette::outline,
                      1.0f);

    const auto dotDiameter = b.getHeight() * 0.34f;
    g.setColour (on ? accent : Palette::textDim.withAlpha (0.5f));
    g.fillEllipse (b.getX() + 5.0f, b.getCentreY() - dotDiameter / 2.0f, dotDiameter, dotDiameter);

    // The text box starts right of the lamp dot, so "ON" sits right of centre.
    g.setColour (on ? accent : Palette::textDim);
    g.setFont (Fonts::sans (9.0f, Fonts::Style::bold));
    g.drawText ("ON", juce::Rectangle<int> ((int) b.getX() + 8, 0, getWidth() - 10, getHeight()),
                juce::Justification::centred, true);
}
