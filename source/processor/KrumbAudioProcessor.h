#pragma once

#include "engine/GlitchEngine.h"
#include "presets/FactoryPresets.h"
#include "platform/MessageThreadSleep.h"
#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <optional>

class KrumbAudioProcessor : public juce::AudioProcessor,
                            private juce::AudioProcessorParameter::Listener
{
public:
    KrumbAudioProcessor();
    ~KrumbAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The engine starts afresh at the prepared rate and block size, as after the first prepare
    // (the LV2 rule for every activation). Allocates nothing; never while processBlock runs.
    void startFromSilence();

    // The state chunk, as setStateInformation takes it; false when refused (nothing changed).
    bool restoreState (const void* data, int sizeInBytes);

    // A value a host sets where no lock may be taken (its audio thread): held to the range and
    // step, taken by the engine from the next block on; the parameter, its listeners and the
    // state follow at publishHostValues(), which a client calls on any other thread. A value set
    // any other way before then (editor, preset, restore) replaces it. Lock- and allocation-free.
    void setHostValue (Parameters::Index, float realValue) noexcept;
    void publishHostValues();
    // The real value the engine takes next: the pending host value, else the parameter's.
    float getCurrentValue (Parameters::Index) const noexcept;

    // Modulation of a sound parameter, as a CLAP host applies it: the amount (in the parameter's
    // real units) is added to the value the engine takes, held to the parameter's range, from the
    // next block on and until the amount changes; the parameter, the state and the editor keep
    // the unmodulated value. 0 ends it. Any thread, lock- and allocation-free; bypass has none.
    void setModulation (Parameters::Index, float amount) noexcept;
    void clearModulation() noexcept;

    // Preset baseline: the sound parameters' values at the last preset load or save.
    void captureBaseline();
    float getBaselineValue (const juce::String& paramID) const;
    bool matchesBaseline() const;
    void restoreBaselineFromPreset (const juce::String& presetName);

    // Preset files and folders. Folders are computed, never created, by these getters.
    juce::File getPresetRootFolder() const;
    juce::File getFactoryPresetFolder() const;
    juce::File getUserPresetFolder() const;
    bool loadPresetFile (const juce::File& file, bool isFactory);
    juce::File saveUserPreset (const juce::String& name);
    bool deleteUserPreset (const juce::File& file);

    static juce::StringArray getFactoryPresetNames();
    void installFactoryPresets();

    juce::AudioProcessorValueTreeState apvts;
    std::atomic<float> activityLevel { 0.0f };
    std::atomic<float> uiScale { 1.0f };

private:
    friend struct KrumbProcessorProbe; // white-box access for the unit tests

    // Maps the parameter table onto the engine's parameter block: copies the nine values, once
    // per block.
    void loadParametersIntoEngine();

    GlitchEngine engine;

    // Hosts may set parameters or restore a state between prepareToPlay and the first block (JUCE's
    // LV2 client always prepares before the host restores): the first block after a prepare starts
    // the smoothers at the values present then, instead of gliding in from the earlier ones.
    bool smoothersStartAtNextBlock = false;

    std::array<std::atomic<float>*, Parameters::count> rawValues {};

    // The modulation amounts of the sound parameters, 0 where none is held.
    std::array<std::atomic<float>, Parameters::numSound> modulation {};
    float modulated (Parameters::Index, float value) const noexcept;

    std::array<juce::RangedAudioParameter*, Parameters::count> parameters {};

    // Host values not yet published, NaN where none is pending.
    std::array<std::atomic<float>, Parameters::count> hostValues {};
    void parameterValueChanged (int index, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    juce::AudioParameterBool* bypassParameter = nullptr;

    // Written by the host's state thread as well as by the message thread: read them together
    // through getCurrentPreset().
    juce::String currentPresetName { initialPresetName };
    bool currentPresetIsFactory = true;

public:
    std::map<juce::String, float> baselineValues;

    // The current preset's name and kind, read together under the preset lock.
    struct CurrentPreset
    {
        juce::String name;
        bool isFactory = true;
    };

    CurrentPreset getCurrentPreset() const;

private:
    void setCurrentPreset (const juce::String& name, bool isFactory); // call with presetLock held

    // A host may save or restore the state on its own thread while the message thread loads or
    // saves a preset. This guards the preset name and flag and the live state tree's own
    // properties between the two; never taken on the audio thread, and never held while a
    // file is read or written.
    juce::CriticalSection presetLock;

    // Held only inside JUCE's VST3 client, whose message thread it lets sleep.
    std::optional<juce::SharedResourcePointer<MessageThreadSleep>> messageThreadSleep;

    JUCE_DECLARE_NON_COPYABLE (KrumbAudioProcessor)
    // Last member: lets the baseline rebuild posted by a state restore see that we are gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (KrumbAudioProcessor)
};
