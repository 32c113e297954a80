#pragma once

#include "hosting/ClapHost.h"
#include "hosting/ClapModule.h"
#include "hosting/ClapParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/clap.h>

#include <array>
#include <atomic>
#include <vector>

// A CLAP plug-in driven as a DAW drives one, presented as a JUCE plug-in instance so that the
// project's tools and tests use it as they use a hosted VST3: parameters with the plug-in's texts,
// state, buses (the audio-ports configurations), processing in blocks and the editor in a window.
// Beyond JUCE's interface it sends events at a sample offset and modulation, feeds the state to
// and from the plug-in in pieces of a chosen size, and keeps what the plug-in reported.
class ClapPluginInstance : public juce::AudioPluginInstance
{
public:
    struct Loaded
    {
        std::unique_ptr<ClapPluginInstance> instance;
        juce::String error; // one line; empty when the instance was made
    };

    // Opens the module and makes and initialises its plug-in, on the message thread.
    static Loaded load (const juce::File& clapFile, ClapHost::Services = ClapHost::Services());
    ~ClapPluginInstance() override;

    ClapHost& getHost() { return host; }
    const clap_plugin_t* getPlugin() const { return plugin; }
    const ClapModule& getModule() const { return *module; }

    template <typename Extension>
    const Extension* extension (const char* id) const { return static_cast<const Extension*> (plugin->get_extension (plugin, id)); }

    // An event for the next block: a parameter value or a modulation amount (plain units) at a
    // sample offset; type and space may be anything, to see what the plug-in makes of it.
    struct Event
    {
        uint32_t time = 0;
        int parameterIndex = 0;
        double value = 0.0;
        uint16_t type = CLAP_EVENT_PARAM_VALUE;
        uint16_t space = CLAP_CORE_EVENT_SPACE_ID;
    };
    void addEventForNextBlock (const Event&); // main thread, between blocks; kept in time order

    // What the plug-in reported in its output events (an editor's gestures and values), oldest first.
    struct Report
    {
        enum Kind { gestureBegan, valueChanged, gestureEnded } kind;
        int parameterIndex;
        double value;
    };
    std::vector<Report> takeReports();

    // The value the plug-in reports now (params.get_value), in plain units.
    double getPluginValue (int parameterIndex) const;

    // The state through the plug-in's streams, moved at most pieceSize bytes per read or write.
    void setStatePieceSize (int bytes) { statePieceSize = juce::jmax (1, bytes); }
    bool saveState (juce::MemoryBlock&);
    bool loadState (const void* data, size_t size); // the plug-in's answer

    // The audio buffers: the input's own (copied in) or the output's, in place.
    void setInPlace (bool shouldBeInPlace) { inPlace = shouldBeInPlace; }

    // AudioPluginInstance
    void fillInPluginDescription (juce::PluginDescription&) const override;
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioPluginInstance::processBlock;
    void setNonRealtime (bool isNonRealtime) noexcept override;
    double getTailLengthSeconds() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void processorLayoutsChanged() override;

private:
    ClapPluginInstance (std::unique_ptr<ClapModule>, ClapHost::Services);
    juce::String initialise();

    void parameterChangedByHost (ClapParameter&, double plainValue);
    void flushWhileNotProcessing();
    clap_output_events_t outputList(); // the output events, taken by takeOutputEvent
    void takeOutputEvent (const clap_event_header_t&);
    void readValuesFromPlugin();
    void deactivate();
    int indexOf (clap_id) const;
    std::optional<clap_id> portsConfigFor (int numChannels) const;

    std::unique_ptr<ClapModule> module;
    ClapHost host;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    std::vector<ClapParameter*> parameters;

    bool active = false;
    bool processing = false;
    bool inPlace = false;
    int statePieceSize = 1 << 30;
    int64_t steadyTime = 0;

    // A host change waiting for the next block, per parameter.
    struct Pending
    {
        std::atomic<bool> waiting { false };
        std::atomic<double> value { 0.0 };
    };
    std::unique_ptr<Pending[]> pending;

    // The next block's input events, in time order; fixed storage, so a block allocates nothing.
    static constexpr size_t eventCapacity = 256;
    std::array<clap_event_param_value_t, eventCapacity> inputEvents {};
    size_t numInputEvents = 0;
    std::array<clap_event_param_value_t, eventCapacity> scheduled {};
    size_t numScheduled = 0;

    std::array<Report, 4096> reports {};
    std::atomic<size_t> numReports { 0 };

    juce::AudioBuffer<float> inputCopy;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ClapPluginInstance)
    JUCE_DECLARE_NON_COPYABLE (ClapPluginInstance)
};
