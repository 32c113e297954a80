#pragma once

#include "editor/KnobTable.h"
#include "platform/ShownOnScreen.h"
#include "ui/BypassPill.h"
#include "ui/CachedPicture.h"
#include "ui/FocusRing.h"
#include "ui/InitSlider.h"
#include "ui/KrumbLookAndFeel.h"
#include "ui/KrumbyMascot.h"
#include "ui/OnPill.h"
#include "ui/PresetPill.h"
#include "ui/SectionPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KrumbAudioProcessor;

// The plug-in window: a fixed 558 x 502 canvas shown at a scale between 0.6 and 1.3, with the
// section panel, eight knobs and readouts, the bypass pills, the preset bar and the mascot.
// Every control can be reached with Tab and worked from the keyboard, and tells screen readers
// its name, role and value.
class KrumbAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  private juce::Timer
{
public:
    explicit KrumbAudioProcessorEditor (KrumbAudioProcessor& p);
    ~KrumbAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct KrumbEditorProbe; // white-box access for the unit tests

    // The eight knobs with their labels and their rows of the knob table, in set-up order.
    struct KnobParts
    {
        InitSlider& knob;
        juce::Label& nameLabel;
        juce::Label& valueLabel;
        const KnobInfo& info;
    };
    std::array<KnobParts, Parameters::numSound> knobParts();

    // The controls in the order Tab visits them.
    std::vector<juce::Component*> focusOrder();
    void setUpKeyboardAndScreenReaders();

    // The timer runs at busyHz while anything it keeps up to date changes, and at restingHz once
    // nothing has for a second (restingHz keeps a host's or the audio's change within 100 ms). It
    // stops while the editor's window is hidden (a host keeps the editor of a closed window), and
    // what changed meanwhile shows the moment the window is shown again.
    static constexpr int busyHz = 30;
    static constexpr int restingHz = 10;
    int unchangedTicks = 0; // up to busyHz, the count that means a second
    bool shownChangedSinceTick = false; // a readout or the preset bar changed between ticks

    void timerCallback() override;
    void shownOnScreenChanged (bool shown);

    // Brings the on pill, the mascot and the preset bar up to date, as if `ticks` busy-rate ticks
    // had passed; returns whether anything shown changed (a readout's change included).
    bool updateShownState (int ticks);
    void toggleBypass();

    // The background, specks, header texts and lower panel, drawn on the canvas at currentScale.
    void paintBackdrop (juce::Graphics& g) const;

    // From the canvas to the window: the scale, then the picture's place in a window of another shape.
    juce::AffineTransform pictureTransform() const;

    // Preset bar
    void rebuildPresetList();
    void refreshPresetDisplay();
    void stepPreset (int delta);
    void loadPresetAt (int index);
    juce::PopupMenu buildPresetMenu();
    void showPresetMenu();
    void showSaveDialog();
    void confirmDeletePreset();

    // Asynchronous results. The callbacks hold a SafePointer, so a result that arrives after the
    // window has closed does nothing.
    std::function<void (int)> presetMenuCallback();
    void presetMenuFinished (int result);
    void runDialog (juce::AlertWindow* dialog, const juce::String& confirmText,
                    std::function<void (int, juce::AlertWindow&)> onResult);
    void saveDialogFinished (int result, const juce::String& typedName);
    void deleteDialogFinished (int result, const juce::File& file);

    // Knobs and readouts
    void setUpKnob (const KnobParts& parts, juce::Component& parent);
    void updateDoubleClickDefaults();
    void updateValueLabels();
    static void showValue (const KnobParts& parts); // the readout, which screen readers also read
    void showKnobMenu (juce::Slider& knob, const juce::String& paramID);
    std::function<void (int)> knobMenuCallback (const juce::String& paramID);
    void knobMenuFinished (int result, const juce::String& paramID);


    // Menu IDs of the two actions; negative so they can never collide with a preset entry (1..N).
    static constexpr int savePresetItemId = -1;
    static constexpr int deletePresetItemId = -2;

    KrumbAudioProcessor& processorRef;
    KrumbLookAndFeel krumbLookAndFeel;

    PresetPill presetPill;
    juce::Array<juce::File> presetFiles;
    int numFactoryEntries = 0;
    bool lastMatchesBaseline = true;
    juce::String lastPresetName;

    SectionPanel sectionPanel;
    KrumbyMascot mascot;
    OnPill onPill;

    InitSlider twistKnob, repeatKnob, pitchKnob, reverseKnob, growlKnob, airKnob, mixKnob, gainKnob;
    juce::Label twistLabel, repeatLabel, pitchLabel, reverseLabel, growlLabel, airLabel, mixLabel, gainLabel;
    juce::Label twistValueLabel, repeatValueLabel, pitchValueLabel, reverseValueLabel, growlValueLabel,
        airValueLabel, mixValueLabel, gainValueLabel;

    BypassPill bypassPill;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    float smoothedActivity = 0.0f;
    float pulsePhase = 0.0f;
    int blinkCounter = 0;
    juce::Random mascotRandom;

    float currentScale = 1.0f;
    juce::Point<int> pictureOrigin; // the canvas's top left in the window
    bool backgroundBeyondPicture = false; // the window is larger than the picture
    CachedPicture backdrop; // what paintBackdrop draws, at the current size
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    FocusRing focusRing; // it lets go of the controls before they go
    ShownOnScreen shownOnScreen { *this, [this] (bool shown) { shownOnScreenChanged (shown); } }; // last: no call once the editor goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KrumbAudioProcessorEditor)
};
