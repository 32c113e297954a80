#include "KrumbAudioProcessorEditor.h"

// Tab visits the controls in reading order: the preset bar, the upper knobs row by row, the ON
// pill, then the lower panel's knobs and the bypass pill.
std::vector<juce::Component*> KrumbAudioProcessorEditor::focusOrder()
{
    const auto parts = knobParts();
    auto knobsIn = [&parts] (KnobRow row)
    {
        std::vector<juce::Component*> knobs;
        for (const auto& part : parts)
            if (part.info.row == row)
                knobs.push_back (&part.knob);
        return knobs;
    };

    std::vector<juce::Component*> order { &presetPill };
    for (auto* knob : knobsIn (KnobRow::upper))
        order.push_back (knob);
    order.push_back (&onPill);
    for (auto* knob : knobsIn (KnobRow::lower))
        order.push_back (knob);
    order.push_back (&bypassPill);
    return order;
}

void KrumbAudioProcessorEditor::setUpKeyboardAndScreenReaders()
{
    setTitle ("Krumb");
    setDescription ("Glitch repeater");
    setFocusContainerType (FocusContainerType::focusContainer); // a group for screen readers

    // The knobs carry their names and values themselves; the labels would only repeat them.
    for (const auto& part : knobParts())
    {
        part.knob.setTitle (part.info.spokenName());
        part.knob.setDescription (part.info.description);
        part.nameLabel.setAccessible (false);
        part.valueLabel.setAccessible (false);
    }
    mascot.setAccessible (false); // decoration: it shows the sound, which the listener hears

    // Explicit orders count among siblings only, so one running number over the controls and
    // the panel that holds the upper ones gives the order above.
    const auto order = focusOrder();
    int position = 0;
    for (auto* control : order)
    {
        if (control->getParentComponent() == &sectionPanel && sectionPanel.getExplicitFocusOrder() == 0)
            sectionPanel.setExplicitFocusOrder (++position);
        control->setExplicitFocusOrder (++position);
    }

    addChildComponent (focusRing);
    focusRing.follow (*this, order);
}
