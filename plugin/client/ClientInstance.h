#pragma once

#include "processor/KrumbAudioProcessor.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

// One plug-in instance as the project's format clients (LV2, CLAP) drive it: the processor made
// as JUCE's clients make it, activated, processed, its parameters by the host's index with real
// values and the VST3's texts, its state chunk, and what the user does in the editor, for the host.
class ClientInstance : private juce::AudioProcessorParameter::Listener
{
public:
    ClientInstance();
    ~ClientInstance() override;

    KrumbAudioProcessor& getProcessor() { return *processor; }

    // Activation (host's activation or audio thread, never while process runs): prepares for the
    // rate and the largest block and starts from silence, as the first activation did.
    void activate (double sampleRate, int maximumBlockLength);

    // What a host announces while active (a new block length or rate): prepared as JUCE's VST3
    // client prepares the processor for the same change, so the engine plays on unless the new
    // settings need it afresh. While inactive it does nothing: the next activation prepares.
    void changeSettings (double sampleRate, int maximumBlockLength);

    // The host stops processing until the next activation.
    void deactivate();
    bool isActive() const { return active; }

    // Audio thread. In place when inputs == outputs; numChannels 1 or 2; any numFrames (the
    // processor works longer runs in pieces of at most the prepared maximum). Allocates and locks
    // nothing.
    void process (const float* const* inputs, float* const* outputs, int numChannels, int numFrames) noexcept;

    // Parameters by the host's index (ParameterTable.h's order), real (denormalised) values.
    static constexpr int numParameters = (int) Parameters::count;
    float getValue (int index) const;

    // Any thread, the audio thread included (lock- and allocation-free): the value the host set,
    // held to the range and step as the framework does, heard from the next block on. The
    // parameter, the editor and the state follow at publishHostValues(); never reported back
    // through EditorChanges (no echo of host automation).
    void setValueFromHost (int index, float realValue) noexcept;

    // Any thread but the audio thread: the host's values since the last call reach the
    // parameters (the editor's knobs, the state). getState does this first.
    void publishHostValues();

    juce::String valueToText (int index, float realValue) const; // the texts the VST3 shows
    std::optional<float> textToValue (int index, const juce::String&) const;

    // State: exactly the chunk bytes the VST3 writes (getStateInformation); setState returns false
    // and leaves the instance unchanged and working for a chunk the processor refuses.
    juce::MemoryBlock getState();
    bool setState (const void* data, size_t size);

    // What the user did in the editor, for the host: called on the message thread.
    struct EditorChanges
    {
        std::function<void (int index)> gestureBegan, gestureEnded;
        std::function<void (int index, float realValue)> valueChanged;
    };
    void setEditorChanges (EditorChanges); // set before an editor opens

private:
    void parameterValueChanged (int index, float normalisedValue) override;
    void parameterGestureChanged (int index, bool starting) override;
    juce::RangedAudioParameter& parameter (int index) const;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<KrumbAudioProcessor> processor;
    EditorChanges editorChanges;

    bool active = false;
    int preparedBlockLength = 0;

    // Refers to the host's buffers for each call; an empty MIDI buffer for processBlock.
    juce::AudioBuffer<float> hostBuffer;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (ClientInstance)
};
