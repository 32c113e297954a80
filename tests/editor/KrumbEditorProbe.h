#pragma once

#include "editor/KrumbAudioProcessorEditor.h"

// White-box access to the editor's members and private operations, for the unit tests only.
struct KrumbEditorProbe
{
    explicit KrumbEditorProbe (KrumbAudioProcessorEditor& e) : editor (e) {}

    void tick() { editor.updateShownState (1); } // one tick at the busy rate
    void timerFires() { editor.timerCallback(); }
    int timerInterval() const { return editor.getTimerInterval(); }
    void stopTimer() { editor.stopTimer(); }
    void startTimer() { editor.startTimerHz (KrumbAudioProcessorEditor::busyHz); }
    bool timerRuns() const { return editor.isTimerRunning(); }
    bool shownOnScreen() const { return editor.shownOnScreen.isShown(); }
    void paintBackdrop (juce::Graphics& g) { editor.paintBackdrop (g); }
    void stepPreset (int delta) { editor.stepPreset (delta); }
    void rebuildPresetList() { editor.rebuildPresetList(); }
    juce::PopupMenu buildPresetMenu() { return editor.buildPresetMenu(); }
    std::function<void (int)> presetMenuCallback() { return editor.presetMenuCallback(); }
    std::function<void (int)> knobMenuCallback (const juce::String& id) { return editor.knobMenuCallback (id); }
    void saveDialogFinished (int result, const juce::String& name) { editor.saveDialogFinished (result, name); }
    void deleteDialogFinished (int result, const juce::File& file) { editor.deleteDialogFinished (result, file); }
    void showSaveDialog() { editor.showSaveDialog(); }
    void confirmDeletePreset() { editor.confirmDeletePreset(); }

    static constexpr int saveItemId = KrumbAudioProcessorEditor::savePresetItemId;
    static constexpr int deleteItemId = KrumbAudioProcessorEditor::deletePresetItemId;

    PresetPill& presetPill() { return editor.presetPill; }
    SectionPanel& sectionPanel() { return editor.sectionPanel; }
    KrumbyMascot& mascot() { return editor.mascot; }
    OnPill& onPill() { return editor.onPill; }
    BypassPill& bypassPill() { return editor.bypassPill; }
    float& smoothedActivity() { return editor.smoothedActivity; }
    int& blinkCounter() { return editor.blinkCounter; } // each tick adds one (three at the resting rate)
    juce::Random& mascotRandom() { return editor.mascotRandom; }
    juce::Array<juce::File>& presetFiles() { return editor.presetFiles; }
    juce::Component* cornerResizer() { return editor.cornerResizer.get(); }

    InitSlider& knob (const juce::String& id) { return find (id).knob; }
    juce::Label& nameLabel (const juce::String& id) { return find (id).nameLabel; }
    juce::Label& valueLabel (const juce::String& id) { return find (id).valueLabel; }

    KrumbAudioProcessorEditor& editor;

private:
    KrumbAudioProcessorEditor::KnobParts find (const juce::String& id)
    {
        for (const auto& part : editor.knobParts())
            if (id == part.info.paramID)
                return part;
        throw std::runtime_error ("no knob for " + id.toStdString());
    }
};
