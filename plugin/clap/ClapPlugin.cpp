/*
 * Connects CLAP's C callbacks to one ClientInstance. The callbacks find their object through
 * plugin_data, and init builds the message loop, the instance and the gui that later calls rely
 * on. Host events come in through process or flush to applyEvent; parameter values are then
 * published in a second step on the main thread, while modulation goes straight to the processor.
 * Editor changes travel the other way: they wait in editorChanges until a process or flush writes
 * them to the host's output events.
 */
#include "ClapPlugin.h"
#include "ClapExtensions.h"
#include "ClapGui.h"
#include "ClapParameterIds.h"

#include <cstring>

namespace
{
    template <typename Event>
    const Event* eventAs (const clap_event_header_t& header)
    {
        // The size is the sender's, so it is tested before the cast: a shorter event gives null
        // and the callers ignore it, while a longer one is accepted and its extra bytes are not
        // read.
        return header.size >= sizeof (Event) ? reinterpret_cast<const Event*> (&header) : nullptr;
    }
}

ClapPlugin& ClapPlugin::of (const clap_plugin_t* p) { return *static_cast<ClapPlugin*> (p->plugin_data); }

ClapPlugin::ClapPlugin (const clap_plugin_descriptor_t* descriptor, const clap_host_t* h)
    : host (h)
{
    // The callbacks are matched by position: init, destroy, activate, deactivate,
    // start_processing, stop_processing, reset, process, get_extension, on_main_thread. destroy
    // deletes the ClapPlugin itself, so the host's pointer must not be used after it.
    plugin = { descriptor, this,
               [] (const clap_plugin_t* p) { return of (p).init(); },
               [] (const clap_plugin_t* p) { delete &of (p); },
               [] (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames) { return of (p).activate (rate, minFrames, maxFrames); },
               [] (const clap_plugin_t* p) { of (p).deactivate(); },
               [] (const clap_plugin_t*) { return true; },
               [] (const clap_plugin_t*) {},
               [] (const clap_plugin_t* p) { of (p).instance->getProcessor().startFromSilence(); },
               [] (const clap_plugin_t* p, const clap_process_t* process) { return of (p).process (process); },
               [] (const clap_plugin_t* p, const char* id) { return of (p).getExtension (id); },
               [] (const clap_plugin_t* p) { of (p).onMainThread(); } };
}

ClapPlugin::~ClapPlugin()
{
    // A host that forgot to destroy the editor: it goes before the instance it shows.
    gui.reset();

    // The processor's posted calls (a state load's baseline rebuild) run on JUCE's message thread,
    // the module's own while no editor is open: the instance goes on that thread too, so that no
    // such call can meet it half-deleted.
    auto* messageManager = juce::MessageManager::getInstance();
    // The call waits until the message thread has run the deletion. release gives up ownership, so
    // the member's destructor finds nothing to delete; on the message thread itself that
    // destructor deletes the instance as usual.
    if (instance != nullptr && ! messageManager->isThisTheMessageThread())
        messageManager->callFunctionOnMessageThread ([] (void* doomed) -> void*
                                                     {
                                                         delete static_cast<ClientInstance*> (doomed);
                                                         return nullptr;
                                                     },
                                                     instance.release());
}

bool ClapPlugin::init()
{
    // Queried here rather than in the constructor, since CLAP allows calls to the host's
    // extensions only from init on.
    threadCheck = hostExtension<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
    hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);

    messageLoop.emplace();
    instance = std::make_unique<ClientInstance>();
    using Change = EditorChangeQueue::Change;
    instance->setEditorChanges ({ [this] (int index) { editorChanged ({ Change::gestureBegan, index, 0.0f }); },
                                  [this] (int index) { editorChanged ({ Change::gestureEnded, index, 0.0f }); },
                                  [this] (int index, float value) { editorChanged ({ Change::valueChanged, index, value }); } });
    // The gui's constructor takes a reference to the message loop and queries the host, so the
    // loop must exist by now.
    gui = std::make_unique<ClapGui> (*this);
    return true;
}

bool ClapPlugin::isMainThread() const
{
    // Without the host's thread-check extension the thread cannot be verified, and every call
    // counts as main thread.
    return threadCheck == nullptr || threadCheck->is_main_thread (host);
}

bool ClapPlugin::activate (double rate, uint32_t, uint32_t maxFrames)
{
    // The unsigned count is limited to the largest int before the cast, which could otherwise give
    // a negative size.
    instance->activate (rate, (int) juce::jmin (maxFrames, (uint32_t) std::numeric_limits<int>::max()));
    sampleRate = rate;
    active = true;
    return true;
}

void ClapPlugin::deactivate()
{
    active = false;
    // Modulation lasts while the host holds it, within one activation.
    instance->getProcessor().clearModulation();
}

bool ClapPlugin::setNumChannels (int channels)
{
    if (active || (channels != 1 && channels != 2))
        return false;

    const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! instance->getProcessor().setBusesLayout (layout))
        return false;
    // Stored only after the processor accepts the layout, so process and the port descriptions do
    // not pick up a refused count.
    numChannels = channels;
    return true;
}

clap_process_status ClapPlugin::process (const clap_process_t* p)
{
    const auto* events = p->in_events;
    const auto numEvents = events->size (events);
    const auto frames = p->frames_count;

    const bool hasAudio = p->audio_inputs_count > 0 && p->audio_outputs_count > 0
                       && p->audio_inputs[0].data32 != nullptr && p->audio_outputs[0].data32 != nullptr;
    // With 0 channels nothing is rendered, yet the loop below still applies the events. Otherwise
    // the smallest count wins, so no channel pointer is read beyond those the host declares.
    const int channels = hasAudio ? juce::jmin (numChannels, (int) p->audio_inputs[0].channel_count, (int) p->audio_outputs[0].channel_count) : 0;

    // Every event takes effect at its own sample: the block is processed in pieces between them.
    uint32_t next = 0;
    // With 256 frames and events at 0, 100 and 300, the first is applied at frame 0, frames 0 to
    // 99 are rendered, the second is applied, frames 100 to 255 are rendered, and the third is
    // left to the loop after this one.
    for (uint32_t frame = 0; frame < frames;)
    {
        for (; next < numEvents && events->get (events, next)->time <= frame; ++next)
            applyEvent (*events->get (events, next));

        // The next event lies after frame, so end is greater than frame and each pass moves
        // forward.
        const auto end = next < numEvents ? juce::jmin (frames, events->get (events, next)->time) : frames;
        if (channels > 0)
        {
            const float* inputs[2] {};
            float* outputs[2] {};
            for (int c = 0; c < channels; ++c)
            {
                inputs[c] = p->audio_inputs[0].data32[c] + frame;
                outputs[c] = p->audio_outputs[0].data32[c] + frame;
            }
            instance->process (inputs, outputs, channels, (int) (end - frame));
        }
        frame = end;
    }
    // Takes the events at or past the block's end, and all of them when the block has no frames.
    for (; next < numEvents; ++next)
        applyEvent (*events->get (events, next));

    giveEditorChanges (p->out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        applyEvent (*in->get (in, i));
    giveEditorChanges (out);

    // Deactivated, the flush comes on the main thread, where the values can reach the parameters now.
    if (! active)
        onMainThread();
}

// Values and modulation of Krumb's parameters; everything else (other spaces, notes, MIDI,
// transport, events of types to come) is ignored.
void ClapPlugin::applyEvent (const clap_event_header_t& header)
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    if (header.type == CLAP_EVENT_PARAM_VALUE)
    {
        if (const auto* event = eventAs<clap_event_param_value_t> (header))
            if (const auto index = ClapParameterIds::indexOf (event->param_id))
            {
                instance->setValueFromHost (*index, (float) event->value);
                requestPublish();
            }
    }
    else if (header.type == CLAP_EVENT_PARAM_MOD)
    {
        if (const auto* event = eventAs<clap_event_param_mod_t> (header))
            if (const auto index = ClapParameterIds::indexOf (event->param_id))
                instance->getProcessor().setModulation ((Parameters::Index) *index, (float) event->amount);
    }
}

// The host's values reach the parameters, the editor and the state on the main thread.
void ClapPlugin::requestPublish()
{
    // Several values before the next main-thread call make one request: only the change from false
    // to true calls the host.
    if (! publishRequested.exchange (true))
        host->request_callback (host);
}

void ClapPlugin::onMainThread()
{
    // The flag is cleared before publishing, so a value that arrives meanwhile makes a new request
    // instead of being lost. A callback that finds it already clear, as after a flush that
    // published directly, does nothing.
    if (publishRequested.exchange (false))
        instance->publishHostValues();
}

// The next block takes the change to the host, or, while the host is not processing, a flush:
// asked for either way, as CLAP says, since only the host knows whether a block is coming.
void ClapPlugin::editorChanged (const EditorChangeQueue::Change& change)
{
    // Queued before the request, so a flush that follows at once finds the change.
    editorChanges.add (change);
    if (hostParams != nullptr)
        hostParams->request_flush (host);
}

void ClapPlugin::giveEditorChanges (const clap_output_events_t* out)
{
    using Change = EditorChangeQueue::Change;
    editorChanges.takeAll ([out] (const Change& change)
    {
        const auto id = ClapParameterIds::of (change.index);
        if (change.kind == Change::valueChanged)
        {
            clap_event_param_value_t event {};
            event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = id;
            // -1 is CLAP's wildcard: the value applies to the whole parameter, not to one note,
            // port, channel or key.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.value;
            out->try_push (out, &event.header);
            return;
        }

        const auto type = change.kind == Change::gestureBegan ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
        const clap_event_param_gesture_t event { { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, (uint16_t) type, 0 }, id };
        out->try_push (out, &event.header);
    });
}

void ClapPlugin::tellHostValuesChanged()
{
    // The flag limits the rescan to values; ids, names and ranges count as unchanged.
    if (hostParams != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);
}

const void* ClapPlugin::getExtension (const char* id) const
{
    const std::pair<const char*, const void*> offered[] {
        { CLAP_EXT_PARAMS, &ClapExtensions::params },
        { CLAP_EXT_STATE, &ClapExtensions::state },
        { CLAP_EXT_AUDIO_PORTS, &ClapExtensions::audioPorts },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, &ClapExtensions::audioPortsConfig },
        { CLAP_EXT_LATENCY, &ClapExtensions::latency },
        { CLAP_EXT_TAIL, &ClapExtensions::tail },
        { CLAP_EXT_RENDER, &ClapExtensions::render },
        { CLAP_EXT_GUI, &ClapExtensions::gui },
        { CLAP_EXT_TIMER_SUPPORT, &ClapExtensions::timerSupport },
        { CLAP_EXT_POSIX_FD_SUPPORT, &ClapExtensions::posixFdSupport },
    };
    // Ids are compared as text, since the host's string has its own address. One that is not in
    // the list gives null, which tells the host the extension is not offered.
    for (const auto& [name, table] : offered)
        if (std::strcmp (name, id) == 0)
            return table;
    return nullptr;
}
