#include "ui/PresetPill.h"

#include "ui/Capsule.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/PressKeys.h"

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

PresetPill::PresetPill()
{
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer); // holds the arrows for screen readers
    setTitle ("Preset");
    setDescription ("The current preset; the arrow keys load the previous or next one, Space opens the preset menu");
    addAndMakeVisible (previousArrow);
    addAndMakeVisible (nextArrow);
}

PresetPill::~PresetPill() = default;

void PresetPill::showChanges()
{
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

juce::String PresetPill::spokenValue() const
{
    return presetMatches ? presetName : presetName + " (modified)";
}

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

bool PresetPill::keyPressed (const juce::KeyPress& key)
{
    if (isPressKey (key))
        call (onMenu);
    else if (key == juce::KeyPress::leftKey || key == juce::KeyPress::upKey)
        call (onPrevious);
    else if (key == juce::KeyPress::rightKey || key == juce::KeyPress::downKey)
        call (onNext);
    else
        return false;

    return true;
}

void PresetPill::resized()
{
    previousArrow.setBounds (getLocalBounds().removeFromLeft (arrowZoneWidth));
    nextArrow.setBounds (getLocalBounds().removeFromRight (arrowZoneWidth));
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

std::unique_ptr<juce::AccessibilityHandler> PresetPill::createAccessibilityHandler()
{
    struct Value : juce::AccessibilityTextValueInterface
    {
        explicit Value (const PresetPill& p) : pill (p) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return pill.spokenValue(); }
        void setValueAsString (const juce::String&) override {}
        const PresetPill& pill;
    };

    const auto openMenu = [this] { call (onMenu); };
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::comboBox,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, openMenu)
                                    .addAction (juce::AccessibilityActionType::showMenu, openMenu),
        juce::AccessibilityHandler::Interfaces { std::make_unique<Value> (*this) });
}

PresetPill::Arrow::Arrow (const juce::String& title, std::function<void()>& a) : action (a)
{
    setTitle (title);
    setInterceptsMouseClicks (false, false);
}

std::unique_ptr<juce::AccessibilityHandler> PresetPill::Arrow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { call (action); }));
}
