#include "ui/InitSlider.h"

#include <optional>

namespace
{
    // A slider for screen readers: its value in the slider's own words (the text function the
    // editor gives it), changed in one gesture, with the arrow keys' step as its interval.
    class KnobAccessibility : public juce::AccessibilityHandler
    {
    public:
        explicit KnobAccessibility (InitSlider& k)
            : AccessibilityHandler (k, juce::AccessibilityRole::slider, {}, { std::make_unique<Value> (k) })
        {
        }

    private:
        struct Value : juce::AccessibilityValueInterface
        {
            explicit Value (InitSlider& k) : knob (k) {}

            bool isReadOnly() const override { return false; }
            double getCurrentValue() const override { return knob.getValue(); }
            void setValue (double value) override { knob.moveTo (value); }
            juce::String getCurrentValueAsString() const override { return knob.getTextFromValue (knob.getValue()); }
            void setValueAsString (const juce::String& text) override { knob.moveTo (knob.getValueFromText (text)); }

            AccessibleValueRange getRange() const override
            {
                return { { knob.getMinimum(), knob.getMaximum() }, knob.smallStep };
            }

            InitSlider& knob;
        };
    };
}

InitSlider::InitSlider()
{
    setWantsKeyboardFocus (true);
}

InitSlider::~InitSlider() = default;

void InitSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        if (onResetMenu)
            onResetMenu();
        return;
    }

    juce::Slider::mouseDown (e);
}

bool InitSlider::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
        return false;

    using K = juce::KeyPress;
    const auto code = key.getKeyCode();
    const auto value = getValue();
    const auto target = [&]() -> std::optional<double>
    {
        if (code == K::rightKey || code == K::upKey)        return value + smallStep;
        if (code == K::leftKey || code == K::downKey)       return value - smallStep;
        if (code == K::pageUpKey)                           return value + largeStep;
        if (code == K::pageDownKey)                         return value - largeStep;
        if (code == K::homeKey)                             return getMinimum();
        if (code == K::endKey)                              return getMaximum();
        if (code == K::deleteKey || code == K::backspaceKey) return getDoubleClickReturnValue();
        return std::nullopt;
    }();

    if (! target)
        return false;

    moveTo (*target);
    return true;
}

void InitSlider::moveTo (double value)
{
    const auto limited = juce::jlimit (getMinimum(), getMaximum(), value);
    if (limited == getValue())
        return;

    // The drag notification is what the attachment turns into the host's begin and end of a gesture.
    const ScopedDragNotification gesture (*this);
    setValue (limited, juce::sendNotificationSync);
}

std::unique_ptr<juce::AccessibilityHandler> InitSlider::createAccessibilityHandler()
{
    return std::make_unique<KnobAccessibility> (*this);
}
