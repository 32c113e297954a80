#include "KrumbAudioProcessorEditor.h"

#include "processor/KrumbAudioProcessor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

void KrumbAudioProcessorEditor::setUpKnob (const KnobParts& parts, juce::Component& parent)
{
    const auto& info = parts.info;
    auto& knob = parts.knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, info.fill);
    parent.addAndMakeVisible (knob);
    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processorRef.apvts, info.paramID, knob));

    // After the attachment, which installs the parameter's own texts: the knob speaks as its
    // readout reads, and the readout follows every change at once, whatever made it.
    knob.textFromValueFunction = info.readout.text;
    knob.valueFromTextFunction = info.readout.valueOf;
    knob.smallStep = info.readout.smallStep;
    knob.largeStep = info.readout.largeStep;
    knob.onValueChange = [this, parts]
    {
        showValue (parts);
        shownChangedSinceTick = true;
    };

    parts.nameLabel.setText (info.label, juce::dontSendNotification);
    parts.nameLabel.setJustificationType (juce::Justification::centred);
    parts.nameLabel.setFont (Fonts::sans (10.0f, Fonts::Style::bold));
    parent.addAndMakeVisible (parts.nameLabel);

    parts.valueLabel.setJustificationType (juce::Justification::centred);
    parts.valueLabel.setFont (Fonts::sans (9.5f, Fonts::Style::plain));
    parts.valueLabel.setColour (juce::Label::textColourId, Palette::textDim);
    parent.addAndMakeVisible (parts.valueLabel);
}

void KrumbAudioProcessorEditor::updateValueLabels()
{
    for (const auto& part : knobParts())
        showValue (part);
}

void KrumbAudioProcessorEditor::showValue (const KnobParts& parts)
{
    parts.valueLabel.setText (parts.knob.getTextFromValue (parts.knob.getValue()), juce::dontSendNotification);
}

void KrumbAudioProcessorEditor::updateDoubleClickDefaults()
{
    for (const auto& part : knobParts())
        part.knob.setDoubleClickReturnValue (true, (double) processorRef.getBaselineValue (part.info.paramID),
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
