#pragma once

#include "client/ClientInstance.h"
#include "EditorChangeQueue.h"
#include "client/HostMessageLoop.h"

#include <clap/clap.h>

#include <atomic>
#include <memory>
#include <optional>

class ClapGui;

// One Krumb instance as a CLAP host sees it: clap_plugin_t around the shared client layer's
// ClientInstance, with the host's extensions it uses, the processing in pieces between the
// events of a block, and the editor's changes on their way to the host. The extensions' tables
// (params, state, audio ports, gui, ...) live in files of their own and call in here.
class ClapPlugin
{
public:
    ClapPlugin (const clap_plugin_descriptor_t*, const clap_host_t*);
    ~ClapPlugin();

    const clap_plugin_t* get() const { return &plugin; }
    static ClapPlugin& of (const clap_plugin_t*);

    ClientInstance& getInstance() { return *instance; }
    HostMessageLoop& getMessageLoop() { return **messageLoop; }

    // The host's thread check: true where the host has none to ask.
    bool isMainThread() const;

    template <typename Extension>
    const Extension* hostExtension (const char* id) const { return static_cast<const Extension*> (host->get_extension (host, id)); }
    const clap_host_t* getHost() const { return host; }

    bool isActive() const { return active; }
    double getSampleRate() const { return sampleRate; }

    // The main audio ports' channels: 2, or 1 in the mono configuration.
    int getNumChannels() const { return numChannels; }
    bool setNumChannels (int channels); // while deactivated

    // The params extension's flush: the host's changes and modulation in, the editor's out.
    void flush (const clap_input_events_t*, const clap_output_events_t*);

    // After a state load: the host reads the values again.
    void tellHostValuesChanged();

    ClapGui& getGui() { return *gui; }

private:
    bool init();
    bool activate (double rate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    clap_process_status process (const clap_process_t*);
    const void* getExtension (const char* id) const;
    void onMainThread();
    void editorChanged (const EditorChangeQueue::Change&);
    void applyEvent (const clap_event_header_t&);
    void giveEditorChanges (const clap_output_events_t*);
    void requestPublish();

    clap_plugin_t plugin;
    const clap_host_t* const host;
    // Made on the main thread in init, before the processor (one per module).
    std::optional<juce::SharedResourcePointer<HostMessageLoop>> messageLoop;
    std::unique_ptr<ClientInstance> instance;
    std::unique_ptr<ClapGui> gui;
    const clap_host_thread_check_t* threadCheck = nullptr;
    const clap_host_params_t* hostParams = nullptr;

    bool active = false;
    double sampleRate = 44100.0;
    int numChannels = 2;

    EditorChangeQueue editorChanges;
    std::atomic<bool> publishRequested { false };

    JUCE_DECLARE_NON_COPYABLE (ClapPlugin)
};
