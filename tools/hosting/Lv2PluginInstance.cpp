/*
 * Runs an LV2 plug-in behind JUCE's plug-in interface, with lilv to find, instantiate and run it.
 * load reads the bundle into a lilv world and hands that world to an Instance, which reads the
 * ports before it instantiates, because the plug-in is connected to the values kept for them.
 * Those values are the shared state: parameters, a restored state and the offline switch write
 * them, and the plug-in reads them when it next runs. prepareToPlay has to come before
 * processBlock, since it activates the plug-in. The free functions at the end reach the Instance
 * behind a JUCE pointer by a dynamic cast.
 */
#include "hosting/Lv2PluginInstance.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Lv2PluginInstance
{
namespace
{
    // URIs to numbers and back, as a host maps them for its plug-ins.
    class UridMap
    {
    public:
        // Gives a URI the same number for as long as the map lives, so numbers kept by the plug-in
        // or by lilv stay good.
        LV2_URID map (const char* uri)
        {
            const auto found = ids.find (uri);
            if (found != ids.end())
                return found->second;
            // The string goes in first, so the new size is the number: the first URI gets 1, the
            // second 2. 0 is left free, as LV2 reserves it for "no URID".
            uris.push_back (std::make_unique<std::string> (uri));
            return ids[uri] = (LV2_URID) uris.size();
        }

        // Undoes the offset of one: number 1 is uris[0]. 0 and numbers not handed out yet give
        // null.
        const char* unmap (LV2_URID id) const { return id >= 1 && id <= uris.size() ? uris[id - 1]->c_str() : nullptr; }

        // Both features carry this object's address as their handle, so the map must not move
        // while a plug-in or lilv uses them.
        LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };
        LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<const UridMap*> (h)->unmap (id); } };

    private:
        std::map<std::string, LV2_URID> ids;
        // Strings on the heap, so a pointer unmap has returned stays valid when the vector grows.
        std::vector<std::unique_ptr<std::string>> uris;
    };

    // Frees lilv nodes the caller owns. Nodes lilv only lends, such as a port's symbol, must not
    // go into a Node.
    struct NodeDeleter { void operator() (LilvNode* node) const { lilv_node_free (node); } };
    using Node = std::unique_ptr<LilvNode, NodeDeleter>;

    // A control port with the float the plug-in is connected to. The address of value is handed to
    // the plug-in, so a ControlPort must stay where it is once connected.
    struct ControlPort
    {
        uint32_t index;
        juce::String symbol, name;
        float minimum, maximum, defaultValue;
        bool toggled;
        float value;
    };

    // A control port as a host parameter: its range as 0 to 1; the enabled port inverted, as the
    // host's bypass.
    class PortParameter : public juce::HostedAudioProcessorParameter
    {
    public:
        // Keeps a reference to the port, not a copy: a value restored from a state shows in
        // getValue without further work.
        PortParameter (ControlPort& p, bool isBypass) : port (p), inverted (isBypass) {}

        float getValue() const override { return toNormalised (port.value); }
        void setValue (float normalised) override { port.value = fromNormalised (normalised); }
        float getDefaultValue() const override { return toNormalised (port.defaultValue); }
        juce::String getName (int length) const override { return (inverted ? juce::String ("Bypass") : port.name).substring (0, length); }
        juce::String getLabel() const override { return {}; }
        juce::String getText (float normalised, int) const override
        {
            // Takes the host's side of the value: for the bypass "On" means bypassed, which is the
            // port at its minimum.
            return port.toggled ? (normalised >= 0.5f ? "On" : "Off") : juce::String (fromNormalised (normalised));
        }
        float getValueForText (const juce::String& text) const override { return toNormalised (text.getFloatValue()); }
        bool isDiscrete() const override { return port.toggled; }
        bool isBoolean() const override { return port.toggled; }
        int getNumSteps() const override { return port.toggled ? 2 : AudioProcessorParameter::getNumSteps(); }

        juce::String getParameterID() const override { return port.symbol; }

    private:
        // From -24 to 24, a value of 12 gives 36 / 48 = 0.75. Values outside the range are clamped
        // to its ends. An enabled port from 0 to 1 that stands at 1 gives 0 once inverted: not
        // bypassed.
        float toNormalised (float value) const
        {
            const float n = juce::jlimit (0.0f, 1.0f, (value - port.minimum) / (port.maximum - port.minimum));
            return inverted ? 1.0f - n : n;
        }

        // The way back: 0.75 from -24 to 24 gives -24 + 0.75 * 48 = 12. The inversion is undone
        // before the range is applied.
        float fromNormalised (float normalised) const
        {
            const float n = inverted ? 1.0f - normalised : normalised;
            const float value = port.minimum + n * (port.maximum - port.minimum);
            // A toggled port gets one of its two ends, split at the middle. A bypass of 0.7 from 0
            // to 1 becomes 0.3, below 0.5, so the port goes to 0 and the plug-in is off.
            return port.toggled ? (value >= 0.5f * (port.minimum + port.maximum) ? port.maximum : port.minimum) : value;
        }

        ControlPort& port;
        const bool inverted;
    };

    class Instance : public juce::AudioPluginInstance
    {
    public:
        // Takes over the world, and frees it even if the plug-in can't be instantiated. The
        // plug-in pointer belongs to that world.
        Instance (std::unique_ptr<UridMap> m, LilvWorld* w, const LilvPlugin* p, double rate, int blockLength, Features f)
            : AudioPluginInstance (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
              uridMap (std::move (m)), world (w), plugin (p), features (f), instantiatedRate (rate), announcedLength (blockLength)
        {
            // The ports first: instantiate connects the control ports that this finds.
            readPorts();
            instantiate();
        }

        ~Instance() override
        {
            // The instance goes before the world, which owns the plug-in data it was made from.
            freeInstance();
            lilv_world_free (world);
        }

        // False when lilv couldn't instantiate the plug-in. load checks it before it gives the
        // Instance out, as the other methods use the instance without asking.
        bool isLoaded() const { return instance != nullptr; }

        void fillInPluginDescription (juce::PluginDescription& d) const override
        {
            d.name = getName();
            d.pluginFormatName = "LV2";
            d.fileOrIdentifier = lilv_node_as_uri (lilv_plugin_get_uri (plugin));
        }

        const juce::String getName() const override
        {
            const Node name { lilv_plugin_get_name (plugin) };
            return name != nullptr ? lilv_node_as_string (name.get()) : "";
        }

        void prepareToPlay (double rate, int blockLength) override
        {
            // The plug-in must be inactive before it is freed or activated again, and a host may
            // prepare twice without a release between.
            deactivate();
            if (rate != instantiatedRate)
            {
                // An LV2 instance keeps its rate: a new one takes the state, as hosts do.
                juce::MemoryBlock state;
                // Saved while the old instance still exists, as its own state goes with it. The
                // new length reaches the new instance through its options, so this branch has no
                // announcement to make.
                getStateInformation (state);
                freeInstance();
                instantiatedRate = rate;
                announcedLength = blockLength;
                instantiate();
                setStateInformation (state.getData(), (int) state.getSize());
            }
            else if (blockLength != announcedLength)
            {
                // Same rate, so the instance stays and only hears of the new length, while it is
                // inactive.
                announcedLength = blockLength;
                announceBlockLength();
            }
            setRateAndBufferSizeDetails (rate, blockLength);
            lilv_instance_activate (instance);
            active = true;
        }

        void releaseResources() override { deactivate(); }

        void setNonRealtime (bool offline) noexcept override
        {
            AudioPluginInstance::setNonRealtime (offline);
            // The plug-in reads the port in its next run. Without such a port there is nothing to
            // tell it.
            if (freeWheelingPort != nullptr)
                controlPorts[freeWheelingIndex].value = offline ? 1.0f : 0.0f;
        }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            const int channels = buffer.getNumChannels();
            for (int channel = 0; channel < 2; ++channel)
            {
                // A mono buffer serves both channels: with one channel, jmin (1, 0) picks channel
                // 0 again.
                float* data = buffer.getWritePointer (juce::jmin (channel, channels - 1));
                // Connected anew for each block, as the buffer's memory may differ from the last
                // one's. Input and output share it, so the plug-in works in place.
                lilv_instance_connect_port (instance, audioInputs[(size_t) channel], data);
                lilv_instance_connect_port (instance, audioOutputs[(size_t) channel], data);
            }
            lilv_instance_run (instance, (uint32_t) buffer.getNumSamples());
        }

        using AudioPluginInstance::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        // Null when the plug-in has no input designated as enabled.
        juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }

        // The state as lilv writes it for a host's session: Turtle text.
        void getStateInformation (juce::MemoryBlock& destData) override
        {
            // The control ports' values come through portValue, the rest from the plug-in's state
            // interface. The null arguments are directories for files, which this host doesn't
            // offer.
            auto* state = lilv_state_new_from_instance (plugin, instance, &uridMap->mapFeature, nullptr, nullptr, nullptr, nullptr,
                                                        portValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, featureList.data());
            // destData stays as it was when no state could be made.
            if (state == nullptr)
                return;
            char* text = lilv_state_to_string (world, &uridMap->mapFeature, &uridMap->unmapFeature, state, "urn:krumb:host-state", nullptr);
            // The text goes out without its closing zero; setStateInformation puts one back.
            destData.replaceAll (text, std::strlen (text));
            lilv_free (text);
            lilv_state_free (state);
        }

        void setStateInformation (const void* data, int size) override
        {
            // The host's data has a size but no closing zero, which lilv's parser needs, so it is
            // copied into a string. A negative size counts as 0.
            const std::string text (static_cast<const char*> (data), (size_t) juce::jmax (0, size));
            restore (lilv_state_new_from_string (world, &uridMap->mapFeature, text.c_str()));
        }

        // Takes ownership of the state and frees it. Null, which lilv returns for text or a file
        // it can't read a state from, changes nothing and gives false.
        bool restore (LilvState* state)
        {
            if (state == nullptr)
                return false;
            lilv_state_restore (state, instance, setPortValue, this, 0, featureList.data());
            lilv_state_free (state);
            return true;
        }

        bool restoreFile (const juce::File& file, const juce::String& stateUri)
        {
            // A file can describe several states; the subject picks the one to read.
            const Node subject { lilv_new_uri (world, stateUri.toRawUTF8()) };
            return restore (lilv_state_new_from_file (world, &uridMap->mapFeature, subject.get(), file.getFullPathName().toRawUTF8()));
        }

        // The pointers are borrowed. Descriptor and handle end with the instance, which
        // prepareToPlay replaces when the rate changes, so they should be fetched again after
        // that.
        Handle handle() const
        {
            return { lilv_instance_get_descriptor (instance), lilv_instance_get_handle (instance), &uridMap->mapFeature };
        }

    private:
        // Sorts the ports by kind: audio ports by index, control ports with a value, and a
        // parameter for each control input but the free-wheeling one.
        void readPorts()
        {
            const Node audio { lilv_new_uri (world, LV2_CORE__AudioPort) }, control { lilv_new_uri (world, LV2_CORE__ControlPort) },
                       input { lilv_new_uri (world, LV2_CORE__InputPort) }, toggled { lilv_new_uri (world, LV2_CORE__toggled) },
                       enabled { lilv_new_uri (world, LV2_CORE_PREFIX "enabled") }, freeWheeling { lilv_new_uri (world, LV2_CORE__freeWheeling) };

            // Null when no input has the designation; the comparisons below then match no port.
            const auto* enabledPort = lilv_plugin_get_port_by_designation (plugin, input.get(), enabled.get());
            freeWheelingPort = lilv_plugin_get_port_by_designation (plugin, input.get(), freeWheeling.get());
            const auto count = lilv_plugin_get_num_ports (plugin);
            std::vector<float> minimums (count), maximums (count), defaults (count);
            lilv_plugin_get_port_ranges_float (plugin, minimums.data(), maximums.data(), defaults.data());

            // Room for the largest possible number up front. Parameters and the plug-in hold
            // addresses into this vector, and growth would move its elements.
            controlPorts.reserve (count);
            for (uint32_t i = 0; i < count; ++i)
            {
                const auto* port = lilv_plugin_get_port_by_index (plugin, i);
                const bool isInput = lilv_port_is_a (plugin, port, input.get());
                if (lilv_port_is_a (plugin, port, audio.get()))
                {
                    (isInput ? audioInputs : audioOutputs).push_back (i);
                    continue;
                }
                // Ports that are neither audio nor control get no entry.
                if (! lilv_port_is_a (plugin, port, control.get()))
                    continue;

                const Node name { lilv_port_get_name (plugin, port) };
                auto& p = controlPorts.emplace_back (ControlPort { i, lilv_node_as_string (lilv_port_get_symbol (plugin, port)),
                                                                   lilv_node_as_string (name.get()), minimums[i], maximums[i],
                                                                   defaults[i], lilv_port_has_property (plugin, port, toggled.get()),
                                                                   defaults[i] });
                // The host sets this port itself in setNonRealtime, so it is no parameter. Control
                // outputs get none either, but keep their entry, as the plug-in needs a float to
                // write to.
                if (port == freeWheelingPort)
                    freeWheelingIndex = controlPorts.size() - 1;
                else if (isInput)
                {
                    auto parameter = std::make_unique<PortParameter> (p, port == enabledPort);
                    // Noted before the move below hands the parameter to the processor, which owns
                    // it from then on.
                    if (port == enabledPort)
                        bypass = parameter.get();
                    addHostedParameter (std::move (parameter));
                }
            }
        }

        // Builds options and features afresh and makes the instance, at first and after each
        // change of rate. Port values aren't reset, so a new instance starts from the current
        // ones.
        void instantiate()
        {
            blockLengthValue = announcedLength;
            const auto option = [this] (const char* key)
            {
                // Both lengths point at the same integer, so announceBlockLength only has to
                // change that and pass the same options again.
                return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, uridMap->map (key), sizeof (int32_t), uridMap->map (LV2_ATOM__Int), &blockLengthValue };
            };
            options.clear();
            if (features.maxBlockLength)
                options.push_back (option (LV2_BUF_SIZE__maxBlockLength));
            if (features.nominalBlockLength)
                options.push_back (option (LV2_BUF_SIZE__nominalBlockLength));
            const bool offersOptions = ! options.empty();
            // An option with key 0 and no value ends the array.
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
            mapFeature = { LV2_URID__map, &uridMap->mapFeature };
            unmapFeature = { LV2_URID__unmap, &uridMap->unmapFeature };
            // Taken once the options are complete, as push_back may move them to other memory.
            optionsFeature = { LV2_OPTIONS__options, options.data() };
            boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };

            featureList.clear();
            if (features.uridMap)
                featureList = { &mapFeature, &unmapFeature };
            // An option's key and type are numbers from the URID map, which mean nothing to a
            // plug-in without it.
            if (offersOptions && features.uridMap)
                featureList.push_back (&optionsFeature);
            if (features.boundedBlockLength)
                featureList.push_back (&boundedFeature);
            // LV2 feature lists end with a null pointer. The list is kept, as saving and restoring
            // a state pass it again.
            featureList.push_back (nullptr);

            instance = lilv_plugin_instantiate (plugin, instantiatedRate, featureList.data());
            if (instance == nullptr)
                return;
            // A new instance has no connections, and its control ports need them before the first
            // run.
            for (auto& port : controlPorts)
                lilv_instance_connect_port (instance, port.index, &port.value);
        }

    public:
        // What a host that changes its block length tells the plug-in (Ardour does this).
        bool announceBlockLength()
        {
            // The options point at this value, so it must change before set is called.
            blockLengthValue = announcedLength;
            const auto* interface = static_cast<const LV2_Options_Interface*> (lilv_instance_get_extension_data (instance, LV2_OPTIONS__interface));
            if (interface == nullptr)
                return false;
            // The status that set returns isn't passed on: true means that the plug-in was told.
            interface->set (lilv_instance_get_handle (instance), options.data());
            return true;
        }

        // Leaves the plug-in active, unlike prepareToPlay. The length is kept even when the answer
        // is false, so preparing with the same length and rate doesn't announce it again.
        bool announceBlockLength (int blockLength)
        {
            announcedLength = blockLength;
            setRateAndBufferSizeDetails (getSampleRate(), blockLength);
            return announceBlockLength();
        }

    private:

        void deactivate()
        {
            // The flag pairs each deactivation with an activation, so a second call does nothing.
            if (active)
                lilv_instance_deactivate (instance);
            active = false;
        }

        // Can be called with no instance, as the destructor does after a failed instantiation.
        void freeInstance()
        {
            deactivate();
            if (instance != nullptr)
                lilv_instance_free (instance);
            instance = nullptr;
        }

        ControlPort* portWithSymbol (const char* symbol)
        {
            for (auto& port : controlPorts)
                if (port.symbol == symbol)
                    return &port;
            return nullptr;
        }

        // lilv asks for a port's value by symbol while it saves. The pointer leads to the live
        // value; an unknown symbol gives null and size 0.
        static const void* portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
        {
            auto& instance = *static_cast<Instance*> (self);
            auto* port = instance.portWithSymbol (symbol);
            *size = port != nullptr ? sizeof (float) : 0;
            *type = instance.uridMap->map (LV2_ATOM__Float);
            return port != nullptr ? &port->value : nullptr;
        }

        // lilv hands over a saved value while it restores. A symbol the plug-in doesn't have, or a
        // value that isn't a float, is passed over and the port keeps what it had.
        static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
        {
            auto& instance = *static_cast<Instance*> (self);
            if (auto* port = instance.portWithSymbol (symbol); port != nullptr && size == sizeof (float) && type == instance.uridMap->map (LV2_ATOM__Float))
                port->value = *static_cast<const float*> (value);
        }

        // On the heap, so the addresses inside its features hold when the map is handed from load
        // to the Instance.
        std::unique_ptr<UridMap> uridMap;
        LilvWorld* const world;
        const LilvPlugin* const plugin;
        const Features features;
        // The rate the current instance was made for; prepareToPlay compares against it to decide
        // whether a new one is needed.
        double instantiatedRate;
        int announcedLength;
        int32_t blockLengthValue = 0;

        // Port indices in the plug-in's order. processBlock uses the first two of each: left, then
        // right.
        std::vector<uint32_t> audioInputs, audioOutputs;
        std::vector<ControlPort> controlPorts;
        PortParameter* bypass = nullptr;
        // The host's own: on while it renders offline.
        const LilvPort* freeWheelingPort = nullptr;
        // Means something only while freeWheelingPort isn't null.
        size_t freeWheelingIndex = 0;

        std::vector<LV2_Options_Option> options;
        LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedFeature {};
        std::vector<const LV2_Feature*> featureList;
        LilvInstance* instance = nullptr;
        bool active = false;
    };
}

Loaded load (const juce::File& bundle, const juce::String& uri, double sampleRate, int blockLength, Features features)
{
    auto* world = lilv_world_new();
    {
        // The closing slash marks the path as a directory: lilv expects a bundle's URI to end with
        // one.
        const Node bundleNode { lilv_new_file_uri (world, nullptr, (bundle.getFullPathName() + "/").toRawUTF8()) };
        lilv_world_load_bundle (world, bundleNode.get());
    }

    const Node uriNode { lilv_new_uri (world, uri.toRawUTF8()) };
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode.get());
    if (plugin == nullptr)
    {
        // Without an Instance the world still belongs to this function.
        lilv_world_free (world);
        return { nullptr, "lilv finds no plug-in " + uri + " in " + bundle.getFullPathName() };
    }

    auto instance = std::make_unique<Instance> (std::make_unique<UridMap>(), world, plugin, sampleRate, blockLength, features);
    // On this return the Instance is destroyed and frees the world with it.
    if (! instance->isLoaded())
        return { nullptr, "the LV2 plug-in refused to be instantiated" };
    return { std::move (instance), {} };
}

Handle handleOf (juce::AudioPluginInstance& plugin)
{
    // Another kind of plug-in fails the cast and gets a Handle of null pointers.
    auto* instance = dynamic_cast<Instance*> (&plugin);
    return instance != nullptr ? instance->handle() : Handle {};
}

bool restoreStateFile (juce::AudioPluginInstance& plugin, const juce::File& stateFile, const juce::String& stateUri)
{
    auto* instance = dynamic_cast<Instance*> (&plugin);
    return instance != nullptr && instance->restoreFile (stateFile, stateUri);
}

bool announceBlockLength (juce::AudioPluginInstance& plugin, int blockLength)
{
    auto* instance = dynamic_cast<Instance*> (&plugin);
    return instance != nullptr && instance->announceBlockLength (blockLength);
}
}
