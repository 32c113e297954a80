/*
 * Instances are made in two stages, the constructor and then initialise(), and load() hands one
 * out only when both succeeded. Host parameter changes go to the plug-in by an immediate flush, or
 * wait in pending until processBlock() turns them into events. Output events of blocks and flushes
 * come back through outputList() to takeOutputEvent(), which updates the JUCE parameters and the
 * report log. The flags active and processing follow the CLAP life cycle, and deactivate() unwinds
 * both in the order CLAP asks for. An AudioThreadCall is held around the calls that CLAP keeps for
 * the audio thread.
 */
#include "hosting/ClapPluginInstance.h"
#include "hosting/ClapEditor.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The host's input event list over an array of parameter events.
    struct InputList
    {
        const clap_event_param_value_t* events;
        size_t count;

        // The returned list points back at this struct through ctx and copies no events, so both
        // the struct and its array must outlive the call the list is passed to.
        clap_input_events_t list() const
        {
            return { const_cast<InputList*> (this),
                     [] (const clap_input_events_t* l) { return (uint32_t) static_cast<const InputList*> (l->ctx)->count; },
                     [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
                     {
                         const auto* self = static_cast<const InputList*> (l->ctx);
                         // An index past the end gives null instead of a read beyond the array.
                         return index < self->count ? &self->events[index].header : nullptr;
                     } };
        }
    };

    // One struct serves values and modulation, as CLAP lays out both events alike and only the
    // type in the header tells them apart.
    clap_event_param_value_t parameterEvent (uint16_t space, uint16_t type, uint32_t time, clap_id id, double value)
    {
        clap_event_param_value_t event {};
        event.header = { sizeof (event), time, space, type, 0 };
        event.param_id = id;
        // -1 is CLAP's wildcard: with it in all four fields the event addresses the parameter as a
        // whole, not a single voice.
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value; // where a modulation event keeps its amount too
        return event;
    }
}

ClapPluginInstance::Loaded ClapPluginInstance::load (const juce::File& file, ClapHost::Services services)
{
    auto module = std::make_unique<ClapModule> (file);
    if (const auto error = module->getError(); error.isNotEmpty())
        return { nullptr, error };

    std::unique_ptr<ClapPluginInstance> instance (new ClapPluginInstance (std::move (module), services));
    // Returning here destroys the half-made instance, whose destructor releases a plug-in that was
    // created but could not be set up fully.
    if (const auto error = instance->initialise(); error.isNotEmpty())
        return { nullptr, error };
    return { std::move (instance), {} };
}

ClapPluginInstance::ClapPluginInstance (std::unique_ptr<ClapModule> m, ClapHost::Services services)
    : AudioPluginInstance (BusesProperties()
                               .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      module (std::move (m)), host (services)
{
}

juce::String ClapPluginInstance::initialise()
{
    plugin = module->factory->create_plugin (module->factory, host.get(), module->descriptor->id);
    if (plugin == nullptr)
        return "the CLAP factory made no plug-in";
    // Set before init, during which a CLAP plug-in may already call its host.
    host.setPlugin (plugin);
    if (! plugin->init (plugin))
    {
        plugin->destroy (plugin);
        // Cleared so that the destructor doesn't destroy it a second time.
        plugin = nullptr;
        return "the CLAP plug-in refused to initialise";
    }

    params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    if (params == nullptr || state == nullptr)
        return "the CLAP plug-in has no parameters or no state";

    const auto count = params->count (plugin);
    // Slots share their index with parameters, so one indexOf() serves both.
    pending.reset (new Pending[count]);
    for (uint32_t i = 0; i < count; ++i)
    {
        clap_param_info_t info {};
        if (! params->get_info (plugin, i, &info))
            return "the CLAP plug-in gives no information on its parameter " + juce::String (i);
        auto parameter = std::make_unique<ClapParameter> (plugin, params, info,
                                                          [this] (ClapParameter& p, double value) { parameterChangedByHost (p, value); });
        // The processor base owns the parameters from addHostedParameter() on and outlives this
        // class's members, which keeps these raw pointers valid.
        parameters.push_back (parameter.get());
        addHostedParameter (std::move (parameter));
    }

    // Connected last, because both callbacks use params and the finished parameter list.
    host.onFlushRequested = [this] { flushWhileNotProcessing(); };
    host.onValuesChanged = [this] { readValuesFromPlugin(); };
    return {};
}

ClapPluginInstance::~ClapPluginInstance()
{
    // Null when the factory made no plug-in or its init failed; there is then nothing to release.
    if (plugin == nullptr)
        return;
    // CLAP wants a plug-in inactive before destroy. The module is a member, so its library closes
    // only after this body has run.
    deactivate();
    plugin->destroy (plugin);
}

void ClapPluginInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    const auto& d = *module->descriptor;
    description.name = description.descriptiveName = d.name;
    description.pluginFormatName = "CLAP";
    description.category = "Effect";
    description.manufacturerName = d.vendor;
    description.version = d.version;
    description.fileOrIdentifier = module->file.getFullPathName();
    // CLAP ids are text where JUCE wants an int. The hash depends on the text alone, so a plug-in
    // keeps its number from run to run.
    description.uniqueId = description.deprecatedUid = juce::String (d.id).hashCode();
    description.isInstrument = false;
    description.numInputChannels = getTotalNumInputChannels();
    description.numOutputChannels = getTotalNumOutputChannels();
}

const juce::String ClapPluginInstance::getName() const { return module->descriptor->name; }

// The parameter the plug-in flags as the host's bypass.
juce::AudioProcessorParameter* ClapPluginInstance::getBypassParameter() const
{
    for (auto* parameter : parameters)
        if ((parameter->info.flags & CLAP_PARAM_IS_BYPASS) != 0)
            return parameter;
    return nullptr;
}

// Gives -1 for an id the plug-in didn't list, by which takeOutputEvent() knows to drop the event.
int ClapPluginInstance::indexOf (clap_id id) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->info.id == id)
            return (int) i;
    return -1;
}

void ClapPluginInstance::parameterChangedByHost (ClapParameter& parameter, double value)
{
    const auto index = (size_t) indexOf (parameter.info.id);
    // An active plug-in takes changes with its blocks, and flush isn't for other threads to call,
    // so the change waits in its slot. A second change before the next block replaces the first:
    // 0.2 and then 0.7 reach the plug-in as 0.7 alone.
    if (active || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The value is stored before the flag, so that processBlock() finds it in place once it
        // sees the flag.
        pending[index].value = value;
        pending[index].waiting = true;
        return;
    }

    // Not active: the plug-in takes the change on the main thread, at once.
    const auto event = parameterEvent (CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0, parameter.info.id, value);
    InputList in { &event, 1 };
    const auto inList = in.list();
    const auto out = outputList();
    params->flush (plugin, &inList, &out);
}

void ClapPluginInstance::flushWhileNotProcessing()
{
    // While processing, the next block carries the plug-in's changes.
    if (processing)
        return;

    // The input list is empty because this flush only gives the plug-in a chance to report its own
    // changes.
    const InputList in { nullptr, 0 };
    const auto inList = in.list();
    const auto out = outputList();
    // Active, the flush is an audio-thread call, which this thread stands in for between blocks.
    std::optional<ClapHost::AudioThreadCall> audioThread;
    if (active)
        audioThread.emplace();
    params->flush (plugin, &inList, &out);
}

// The list carries this instance as ctx. Its answer of true tells the plug-in that the event was
// accepted, even when takeOutputEvent() has no use for it.
clap_output_events_t ClapPluginInstance::outputList()
{
    return { this, [] (const clap_output_events_t* l, const clap_event_header_t* e)
             {
                 static_cast<ClapPluginInstance*> (l->ctx)->takeOutputEvent (*e);
                 return true;
             } };
}

void ClapPluginInstance::takeOutputEvent (const clap_event_header_t& header)
{
    // An event type has its meaning only within its space, so the same number from another space
    // must not be read as a core event.
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    // The index starts at -1, so an event of a type not handled below is dropped by the same test
    // as one for an unknown parameter.
    Report report { Report::valueChanged, -1, 0.0 };
    if (header.type == CLAP_EVENT_PARAM_VALUE)
    {
        const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);
        report = { Report::valueChanged, indexOf (event.param_id), event.value };
    }
    else if (header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END)
    {
        const auto& event = reinterpret_cast<const clap_event_param_gesture_t&> (header);
        report = { header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? Report::gestureBegan : Report::gestureEnded,
                   indexOf (event.param_id), 0.0 };
    }

    if (report.parameterIndex < 0)
        return;

    auto& parameter = *parameters[(size_t) report.parameterIndex];
    if (report.kind == Report::valueChanged)
        parameter.takeValueFromPlugin (report.value);
    else if (report.kind == Report::gestureBegan)
        parameter.beginChangeGesture();
    else
        parameter.endChangeGesture();

    // With the log full, a report is left out of it, though the parameter above has been updated
    // all the same. The entry is filled before the count includes it.
    if (const auto slot = numReports.load(); slot < reports.size())
    {
        reports[slot] = report;
        numReports = slot + 1;
    }
}

std::vector<ClapPluginInstance::Report> ClapPluginInstance::takeReports()
{
    // Copies the filled part of the log, then sets the count to 0 so that its room can be used
    // again.
    std::vector<Report> taken (reports.begin(), reports.begin() + (std::ptrdiff_t) numReports.load());
    numReports = 0;
    return taken;
}

void ClapPluginInstance::readValuesFromPlugin()
{
    for (auto* parameter : parameters)
    {
        double value = 0.0;
        // A parameter the plug-in gives no value for keeps the one it had.
        if (params->get_value (plugin, parameter->info.id, &value))
            parameter->takeValueFromPlugin (value);
    }
}

double ClapPluginInstance::getPluginValue (int index) const
{
    double value = 0.0;
    params->get_value (plugin, parameters[(size_t) index]->info.id, &value);
    return value;
}

void ClapPluginInstance::addEventForNextBlock (const Event& e)
{
    // One place must be free, since the shift below moves the last event up by one.
    jassert (numScheduled < scheduled.size());
    const auto id = parameters[(size_t) e.parameterIndex]->info.id;
    const auto event = parameterEvent (e.space, e.type, e.time, id, e.value);
    const auto* end = scheduled.begin() + numScheduled;
    // upper_bound finds the place after events of equal time, so those at one offset keep the
    // order they were added in. With times 0, 10, 10 and 20 scheduled, another 10 goes to index 3
    // and the 20 moves to index 4.
    const auto* at = std::upper_bound (scheduled.cbegin(), end, event,
                                       [] (const auto& a, const auto& b) { return a.header.time < b.header.time; });
    const auto position = (size_t) (at - scheduled.cbegin());
    // Moves from the back, as the two ranges overlap and a forward move would overwrite events not
    // yet moved.
    std::move_backward (scheduled.begin() + position, scheduled.begin() + numScheduled, scheduled.begin() + numScheduled + 1);
    scheduled[position] = event;
    ++numScheduled;
}

bool ClapPluginInstance::saveState (juce::MemoryBlock& block)
{
    struct Writer { juce::MemoryBlock& block; int piece; } writer { block, statePieceSize };
    block.reset();
    const clap_ostream_t stream { &writer, [] (const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
                                  {
                                      auto& w = *static_cast<Writer*> (s->ctx);
                                      // Taking less than offered is allowed by CLAP, and the
                                      // plug-in has to write again with the rest. With a piece
                                      // size of 3, a state written as 8 bytes arrives in pieces of
                                      // 3, 3 and 2.
                                      const auto taken = (size_t) std::min<uint64_t> (size, (uint64_t) w.piece);
                                      w.block.append (data, taken);
                                      return (int64_t) taken;
                                  } };
    return state->save (plugin, &stream);
}

bool ClapPluginInstance::loadState (const void* data, size_t size)
{
    struct Reader { const char* data; size_t left; int piece; } reader { static_cast<const char*> (data), size, statePieceSize };
    const clap_istream_t stream { &reader, [] (const clap_istream_t* s, void* buffer, uint64_t capacity) -> int64_t
                                  {
                                      auto& r = *static_cast<Reader*> (s->ctx);
                                      // The smallest of the buffer, the piece size and what is
                                      // left. Once nothing is left this is 0, which CLAP reads as
                                      // the end of the stream.
                                      const auto given = (size_t) std::min<uint64_t> ({ capacity, (uint64_t) r.piece, (uint64_t) r.left });
                                      std::memcpy (buffer, r.data, given);
                                      r.data += given;
                                      r.left -= given;
                                      return (int64_t) given;
                                  } };
    return state->load (plugin, &stream);
}

void ClapPluginInstance::getStateInformation (juce::MemoryBlock& block)
{
    // A save that failed midway may have written some bytes; the host gets an empty block instead
    // of part of a state.
    if (! saveState (block))
        block.reset();
}

void ClapPluginInstance::setStateInformation (const void* data, int size)
{
    // A negative size becomes 0, where the bare cast would make it huge. JUCE's call returns
    // nothing, so the plug-in's answer ends here.
    loadState (data, (size_t) juce::jmax (0, size));
}

std::optional<clap_id> ClapPluginInstance::portsConfigFor (int numChannels) const
{
    const auto* configs = extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    // Without the extension the loop doesn't run and no configuration is found, so
    // isBusesLayoutSupported() refuses the layout.
    for (uint32_t i = 0; configs != nullptr && i < configs->count (plugin); ++i)
    {
        clap_audio_ports_config_t config {};
        if (configs->get (plugin, i, &config) && config.has_main_input && config.has_main_output
            && (int) config.main_input_channel_count == numChannels && (int) config.main_output_channel_count == numChannels)
            return config.id;
    }
    return std::nullopt;
}

bool ClapPluginInstance::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto channels = layout.getMainOutputChannels();
    // Input and output must be the same channel set, not just equally wide, and the plug-in must
    // have a configuration of that width.
    return layout.getMainInputChannelSet() == layout.getMainOutputChannelSet() && portsConfigFor (channels).has_value();
}

void ClapPluginInstance::processorLayoutsChanged()
{
    // CLAP allows a configuration to be selected only while inactive. Blocks pass untouched after
    // this until prepareToPlay() activates the plug-in again.
    deactivate();
    if (const auto config = portsConfigFor (getMainBusNumOutputChannels()))
        extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG)->select (plugin, *config);
}

void ClapPluginInstance::prepareToPlay (double sampleRate, int maximumBlock)
{
    // A host may prepare twice in a row, for instance with a new sample rate, and CLAP forbids
    // activating an active plug-in.
    deactivate();
    // Allocated here for the longest announced block, so that processBlock() needs no memory of
    // its own.
    inputCopy.setSize (getTotalNumInputChannels(), maximumBlock);
    active = plugin->activate (plugin, sampleRate, 1, (uint32_t) maximumBlock);
    // Asked for after activate, where a CLAP plug-in settles its latency.
    if (const auto* latency = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY))
        setLatencySamples ((int) latency->get (plugin));
}

void ClapPluginInstance::deactivate()
{
    // stop_processing has to come before deactivate and belongs to the audio thread, whose place
    // this thread takes within these braces.
    if (processing)
    {
        const ClapHost::AudioThreadCall audioThread;
        plugin->stop_processing (plugin);
        processing = false;
    }
    if (active)
        plugin->deactivate (plugin);
    active = false;
}

void ClapPluginInstance::releaseResources() { deactivate(); }

void ClapPluginInstance::reset()
{
    // CLAP allows reset only on an active plug-in.
    if (! active)
        return;
    const ClapHost::AudioThreadCall audioThread;
    plugin->reset (plugin);
}

void ClapPluginInstance::setNonRealtime (bool isNonRealtime) noexcept
{
    AudioPluginInstance::setNonRealtime (isNonRealtime);
    if (const auto* render = extension<clap_plugin_render_t> (CLAP_EXT_RENDER))
        render->set (plugin, isNonRealtime ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
}

double ClapPluginInstance::getTailLengthSeconds() const
{
    const auto* tail = extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);
    // CLAP counts the tail in samples: 24000 at 48 kHz are 0.5 seconds. Before a sample rate is
    // set the answer is 0, which avoids dividing by zero.
    return tail != nullptr && getSampleRate() > 0.0 ? tail->get (plugin) / getSampleRate() : 0.0;
}

void ClapPluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numFrames = buffer.getNumSamples();
    // Returns before the events are gathered, so pending and scheduled ones wait for the next
    // block that does run.
    if (! active || numFrames == 0)
        return;

    const ClapHost::AudioThreadCall audioThread;
    // start_processing is an audio-thread call, so the first block makes it, not prepareToPlay().
    // After a refusal the next block tries again.
    if (! processing)
        processing = plugin->start_processing (plugin);
    if (! processing)
        return;

    // The host's own changes first, at the block's start, then the events given for it.
    numInputEvents = 0;
    // exchange reads and clears the flag in one step, so a change that arrives later sets it anew
    // and goes into the following block.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (pending[i].waiting.exchange (false))
            inputEvents[numInputEvents++] = parameterEvent (CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0, parameters[i]->info.id, pending[i].value);
    // The changes above are all at time 0 and scheduled is sorted, so the joined list is in the
    // time order CLAP requires.
    for (size_t i = 0; i < numScheduled && numInputEvents < inputEvents.size(); ++i)
        inputEvents[numInputEvents++] = scheduled[i];
    numScheduled = 0;

    // A block longer than announced (which a CLAP host never sends) is handed over in place.
    const auto numChannels = getMainBusNumOutputChannels();
    // With the copy, the plug-in reads and writes different memory; in place, its input and output
    // are the same channels.
    const bool copyInput = ! inPlace && numFrames <= inputCopy.getNumSamples();
    float* inputs[2] {};
    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (! copyInput)
            inputs[channel] = buffer.getWritePointer (channel);
        else
        {
            inputCopy.copyFrom (channel, 0, buffer, channel, 0, numFrames);
            inputs[channel] = inputCopy.getWritePointer (channel);
        }
    }

    const clap_audio_buffer_t input { inputs, nullptr, (uint32_t) numChannels, 0, 0 };
    clap_audio_buffer_t output { const_cast<float**> (buffer.getArrayOfWritePointers()), nullptr, (uint32_t) numChannels, 0, 0 };
    const InputList in { inputEvents.data(), numInputEvents };
    const auto inList = in.list();
    const auto out = outputList();

    // The null is the transport, which tells a CLAP plug-in that the host runs freely without a
    // timeline.
    const clap_process_t process { steadyTime, (uint32_t) numFrames, nullptr, &input, &output, 1, 1, &inList, &out };
    plugin->process (plugin, &process);
    // Counts on across reset() and prepareToPlay(), so the plug-in sees a sample time that doesn't
    // jump back.
    steadyTime += numFrames;
}

bool ClapPluginInstance::hasEditor() const
{
    const auto* gui = extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    // The false asks for a window embedded in the host's, not a floating one.
    return gui != nullptr && gui->is_api_supported (plugin, ClapEditor::windowApi, false);
}

juce::AudioProcessorEditor* ClapPluginInstance::createEditor()
{
    if (! hasEditor())
        return nullptr;
    auto editor = std::make_unique<ClapEditor> (*this);
    // An editor that isn't usable is deleted here and the caller gets null; a usable one passes
    // into the caller's ownership.
    return editor->isUsable() ? editor.release() : nullptr;
}
