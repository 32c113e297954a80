#include "KrumbAudioProcessorEditor.h"

#include "processor/KrumbAudioProcessor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

void KrumbAudioProcessorEditor::setUpKnob (const KnobParts& parts, juce::Component& parent, const char* name, juce::Colour fill)
{
    auto& knob = parts.knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
    parent.addAndMakeVisible (knob);
    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processorRef.apvts, parts.paramID, knob));

    parts.nameLabel.setText (name, juce::dontSendNotification);
    parts.nameLabel.setJustificationType (juce::Justification::centred);
    parts.nameLabel.setFont (Fonts::sans (10.0f, Fonts::Style::bold));
    parent.addAndMakeVisible (parts.nameLabel);

    parts.valueLabel.setJustificationType (juce::Justification::centred);
    parts.valueLabel.setFont (Fonts::sans (9.5f, Fonts::Style::plain));
    parts.valueLabel.setColour (juce::Label::textColourId, Palette::textDim);
    parent.addAndMakeVisible (parts.valueLabel);
}

bool KrumbAudioProcessorEditor::updateValueLabels()
{
    bool changed = false;
    for (const auto& part : knobParts())
    {
        const double value = part.knob.getValue();
        const auto text = &part.knob == &gainKnob ? juce::String (value, 1) + " dB"
                                                  : juce::String (juce::roundToInt (value * 100.0)) + " %";
        changed = changed || text != part.valueLabel.getText();
        part.valueLabel.setText (text, juce::dontSendNotification);
    }
    return changed;
}

void KrumbAudioProcessorEditor::updateDoubleClickDefaults()
{
    for (const auto& part : knobParts())
        part.knob.setDoubleClickReturnValue (true, (double) processorRef.getBaselineValue (part.paramID),
                                             juce::ModifierKeys::altModifier);
}

void KrumbAudioProcessorEditor::showKnobMenu (juce::Slider& knob, const juce::String& paramID)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&krumbLookAndFeel);
    menu.addItem (1, "INIT", true, false);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&knob).withMinimumWidth (60),
                        knobMenuCallback (paramID));
}

std::function<void (int)> KrumbAudioProcessorEditor::knobMenuCallback (const juce::String& paramID)
{
    return [safeThis = SafePointer<KrumbAudioProcessorEditor> (this), paramID] (int result)
    {
        if (safeThis != nullptr)
            safeThis->knobMenuFinished (result, paramID);
    };
}

void KrumbAudioProcessorEditor::knobMenuFinished (int result, const juce::String& paramID)
{
    if (result != 1)
        return;

    if (auto* parameter = processorRef.apvts.getParameter (paramID))
    {
        const float value = processorRef.getBaselineValue (paramID);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}
