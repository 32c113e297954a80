#pragma once

#include <juce_events/juce_events.h>

#include <clap/clap.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The host side that a CLAP plug-in sees: clap_host_t and the extensions a DAW offers (thread
// check, parameters, state, latency, tail, audio ports, the editor's window, timers and file
// descriptors on the main thread), each answering as hosts do and recording what the plug-in
// asked of it, for the tests. The main thread is JUCE's message thread of this process; the audio
// thread is whichever thread is inside an audio-thread call the host makes (AudioThreadCall).
// Which optional services the host offers; a host without timers or descriptors still loads
// the plug-in, and may get no editor.
struct ClapHostServices
{
    bool timers = true;
    bool descriptors = true;
};

class ClapHost : private juce::Timer
{
public:
    using Services = ClapHostServices;

    explicit ClapHost (Services = Services());
    ~ClapHost();

    const clap_host_t* get() const { return &host; }

    // Set once the plug-in exists: the host calls back into it for timers, descriptors and its
    // main-thread callback.
    void setPlugin (const clap_plugin_t*);

    // Marks the current thread as the audio thread while the host calls into the plug-in there.
    struct AudioThreadCall
    {
        AudioThreadCall();
        ~AudioThreadCall();
    };

    // What the plug-in did, as the host saw it.
    struct Counts
    {
        int valueRescans = 0, otherRescans = 0, dirtyMarks = 0, latencyChanges = 0;
    };
    Counts getCounts() const;
    // Host functions the plug-in called on a thread they may not be called on, one line each.
    std::vector<juce::String> getThreadViolations() const;
    // The timers and descriptors the plug-in holds now (descriptor -> flags asked for).
    int getNumTimers() const;
    std::map<int, clap_posix_fd_flags_t> getDescriptors() const;
    // Every registration the plug-in ever made, so a test can tell that some were made.
    int getNumTimersEverRegistered() const;
    int getNumDescriptorsEverRegistered() const;

    // The plug-in's requests for its main-thread callback and for a flush, which it may make on
    // any thread (the audio thread too: they only set a flag), answered on the main thread
    // within a few milliseconds by a timer, or at once by this call.
    void serviceRequests();

    // Called on the main thread when the plug-in asked for a flush, said that its parameters'
    // values changed (params.rescan), or asked for a resize.
    std::function<void()> onFlushRequested;
    std::function<void()> onValuesChanged;
    std::function<bool (uint32_t width, uint32_t height)> onResizeRequested;

private:
    static ClapHost& of (const clap_host_t*);
    const void* extension (const char* id) const;
    void requireMainThread (const char* function);
    void requireAudioThread (const char* function);
    bool registerTimer (uint32_t periodMs, clap_id* id);
    bool unregisterTimer (clap_id);
    bool registerDescriptor (int fd, clap_posix_fd_flags_t);
    bool unregisterDescriptor (int fd);
    void callOnMainThread (std::function<void()>);
    void timerCallback() override;

    const Services services;
    clap_host_t host;
    const clap_plugin_t* plugin = nullptr;

    mutable std::mutex recordLock;
    Counts counts;
    std::vector<juce::String> violations;

    struct PluginTimer;
    std::map<clap_id, std::unique_ptr<PluginTimer>> timers;
    clap_id nextTimerId = 1;
    std::map<int, clap_posix_fd_flags_t> descriptors;
    int timersEverRegistered = 0, descriptorsEverRegistered = 0;

    std::atomic<bool> callbackRequested { false }, flushRequested { false };

    // Calls posted to the main thread do nothing once the host is gone.
    std::shared_ptr<std::atomic<ClapHost*>> alive;

    clap_host_thread_check_t threadCheck;
    clap_host_params_t params;
    clap_host_state_t state;
    clap_host_latency_t latency;
    clap_host_tail_t tail;
    clap_host_audio_ports_t audioPorts;
    clap_host_audio_ports_config_t audioPortsConfig;
    clap_host_gui_t gui;
    clap_host_timer_support_t timerSupport;
    clap_host_posix_fd_support_t fdSupport;

    JUCE_DECLARE_NON_COPYABLE (ClapHost)
};
