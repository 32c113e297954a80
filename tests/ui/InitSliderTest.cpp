#include "ui/InitSlider.h"
#include "ui/Rendering.h"

namespace
{
    constexpr double startValue = 0.5;
    constexpr double returnValue = 0.25;

    // A knob as the editor sets one up, with its double-click value and Alt as the single-click modifier.
    struct Knob
    {
        Knob()
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setValue (startValue, juce::dontSendNotification);
            slider.setDoubleClickReturnValue (true, returnValue, juce::ModifierKeys::altModifier);
            slider.setBounds (0, 0, 44, 44);
        }

        // Press at the centre, drag 20 units upwards, release.
        void pressAndDragUp (juce::ModifierKeys mods)
        {
            const juce::Point<float> down (22.0f, 22.0f), up (22.0f, 2.0f);
            slider.mouseDown (mouseEventAt (slider, down, mods));
            slider.mouseDrag (mouseEventAt (slider, up, mods, down));
            slider.mouseUp (mouseEventAt (slider, up, mods, down));
        }

        InitSlider slider;
    };

    enum class Outcome { unchanged, raised, returned };
}

TEST (InitSlider, RightAndCtrlClicksOpenTheResetMenuAndEverythingElseGoesToTheSlider)
{
    using M = juce::ModifierKeys;
    struct Case { const char* name; int mods; bool withCallback; int expectedCalls; Outcome outcome; };
    const Case cases[] = {
        { "right click", M::rightButtonModifier, true, 1, Outcome::unchanged },
        { "ctrl click", M::leftButtonModifier | M::ctrlModifier, true, 1, Outcome::unchanged },
        { "right click, no callback", M::rightButtonModifier, false, 0, Outcome::unchanged },
        { "plain drag", M::leftButtonModifier, true, 0, Outcome::raised },
        { "alt click", M::leftButtonModifier | M::altModifier, true, 0, Outcome::returned },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Knob knob;
        int calls = 0;
        if (c.withCallback)
            knob.slider.onResetMenu = [&calls] { ++calls; };

        knob.pressAndDragUp (juce::ModifierKeys (c.mods));

        EXPECT_EQ (calls, c.expectedCalls);
        const auto value = knob.slider.getValue();
        switch (c.outcome)
        {
            case Outcome::unchanged: EXPECT_EQ (value, startValue); break;
            case Outcome::raised:    EXPECT_GT (value, startValue + 0.01); break;
            case Outcome::returned:  EXPECT_EQ (value, returnValue); break;
        }
    }
}

TEST (InitSlider, DoubleClickReturnsToTheDoubleClickValue)
{
    Knob knob;
    int calls = 0;
    knob.slider.onResetMenu = [&calls] { ++calls; };

    knob.slider.mouseDoubleClick (mouseEventAt (knob.slider, { 22.0f, 22.0f }, juce::ModifierKeys::leftButtonModifier));

    EXPECT_EQ (knob.slider.getValue(), returnValue);
    EXPECT_EQ (calls, 0);
}
