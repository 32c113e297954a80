/*
 * Answers a CLAP plug-in's calls through tables of C functions, each of which finds its way back
 * to the host object through host_data. Calls are checked for the thread they arrive on, and
 * breaches and counts are recorded under one lock. Requests that may come from any thread only set
 * atomic flags, which a timer on the message thread turns into calls to the plug-in or to the
 * owner's callbacks. Timers and descriptors the plug-in registers call back into it, so
 * setPlugin() has to come before the first of them fires.
 */
#include "hosting/ClapHost.h"

#include <cstring>

namespace
{
    // One flag per thread, so a call from a worker thread is not taken for the audio thread while
    // another thread is inside an audio call.
    thread_local bool inAudioThreadCall = false;
}

struct ClapHost::PluginTimer : juce::Timer
{
    PluginTimer (ClapHost& h, clap_id i) : host (h), id (i) {}

    void timerCallback() override
    {
        // on_timer may unregister this very timer, which destroys this object, so no member may be
        // touched after the call.
        if (auto* support = static_cast<const clap_plugin_timer_support_t*> (host.plugin->get_extension (host.plugin, CLAP_EXT_TIMER_SUPPORT)))
            support->on_timer (host.plugin, id);
    }

    ClapHost& host;
    const clap_id id;
};

// The flag is not a counter: the first scope to end on a thread clears it, so scopes must not be
// nested.
ClapHost::AudioThreadCall::AudioThreadCall() { inAudioThreadCall = true; }
ClapHost::AudioThreadCall::~AudioThreadCall() { inAudioThreadCall = false; }

ClapHost& ClapHost::of (const clap_host_t* h) { return *static_cast<ClapHost*> (h->host_data); }

ClapHost::ClapHost (Services s)
    : services (s), alive (std::make_shared<std::atomic<ClapHost*>> (this))
{
    // The lambdas capture nothing, as C function pointers require; the second field, this, is what
    // of() reads back. Requests for a restart or for processing are ignored.
    host = { CLAP_VERSION, this, "Krumb test host", "Quellbrook Labs", "", "1.0",
             [] (const clap_host_t* h, const char* id) { return of (h).extension (id); },
             [] (const clap_host_t*) {},
             [] (const clap_host_t*) {},
             [] (const clap_host_t* h) { of (h).callbackRequested = true; } };

    threadCheck = { [] (const clap_host_t*) { return juce::MessageManager::getInstance()->isThisTheMessageThread(); },
                    [] (const clap_host_t*) { return inAudioThreadCall; } };

    params = { [] (const clap_host_t* h, clap_param_rescan_flags flags)
               {
                   auto& self = of (h);
                   // requireMainThread() may take recordLock itself, and the mutex is not
                   // recursive, so the check has to come before the lock below. The same order
                   // holds in the other functions that count.
                   self.requireMainThread ("params.rescan");
                   {
                       const std::lock_guard<std::mutex> lock (self.recordLock);
                       // Only a rescan of values alone counts as a value rescan. One that combines
                       // values with another flag counts under otherRescans, yet still reaches
                       // onValuesChanged below, which is called with the lock released so that it
                       // can read the counts.
                       ++(flags == CLAP_PARAM_RESCAN_VALUES ? self.counts.valueRescans : self.counts.otherRescans);
                   }
                   if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0 && self.onValuesChanged)
                       self.onValuesChanged();
               },
               [] (const clap_host_t* h, clap_id, clap_param_clear_flags) { of (h).requireMainThread ("params.clear"); },
               [] (const clap_host_t* h) { of (h).flushRequested = true; } };

    state = { [] (const clap_host_t* h)
              {
                  auto& self = of (h);
                  self.requireMainThread ("state.mark_dirty");
                  const std::lock_guard<std::mutex> lock (self.recordLock);
                  ++self.counts.dirtyMarks;
              } };

    latency = { [] (const clap_host_t* h)
                {
                    auto& self = of (h);
                    self.requireMainThread ("latency.changed");
                    const std::lock_guard<std::mutex> lock (self.recordLock);
                    ++self.counts.latencyChanges;
                } };

    tail = { [] (const clap_host_t* h) { of (h).requireAudioThread ("tail.changed"); } };

    audioPorts = { [] (const clap_host_t* h, uint32_t)
                   {
                       of (h).requireMainThread ("audio_ports.is_rescan_flag_supported");
                       return false;
                   },
                   [] (const clap_host_t* h, uint32_t) { of (h).requireMainThread ("audio_ports.rescan"); } };

    audioPortsConfig = { [] (const clap_host_t* h) { of (h).requireMainThread ("audio_ports_config.rescan"); } };

    gui = { [] (const clap_host_t*) {},
            [] (const clap_host_t* h, uint32_t width, uint32_t height)
            {
                auto& self = of (h);
                // On the message thread the plug-in gets the callback's own answer, or false when
                // no editor has set one. From another thread it gets true at once, before the
                // outcome is known.
                if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                    return self.onResizeRequested != nullptr && self.onResizeRequested (width, height);

                // The callback is tested when the call runs, not when it is posted, since the
                // editor may have closed in between.
                self.callOnMainThread ([&self, width, height] { if (self.onResizeRequested) self.onResizeRequested (width, height); });
                return true;
            },
            [] (const clap_host_t*) { return false; },
            [] (const clap_host_t*) { return false; },
            [] (const clap_host_t*, bool) {} };

    timerSupport = { [] (const clap_host_t* h, uint32_t periodMs, clap_id* id) { return of (h).registerTimer (periodMs, id); },
                     [] (const clap_host_t* h, clap_id id) { return of (h).unregisterTimer (id); } };

    fdSupport = { [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags) { return of (h).registerDescriptor (fd, flags); },
                  [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
                  {
                      auto& self = of (h);
                      self.requireMainThread ("posix_fd_support.modify_fd");
                      // Tested first because operator[] would otherwise add a descriptor that was
                      // never registered.
                      if (self.descriptors.count (fd) == 0)
                          return false;
                      self.descriptors[fd] = flags;
                      return true;
                  },
                  [] (const clap_host_t* h, int fd) { return of (h).unregisterDescriptor (fd); } };

    startTimer (5);
}

void ClapHost::timerCallback() { serviceRequests(); }

void ClapHost::serviceRequests()
{
    // Without a plug-in the flags are left set, so requests made during its creation are answered
    // once setPlugin() has run.
    if (plugin == nullptr)
        return;
    // The flag is cleared before the call, so a request made from inside on_main_thread waits for
    // the next round instead of being lost. Several requests between two rounds lead to one call.
    if (callbackRequested.exchange (false))
        plugin->on_main_thread (plugin);
    // The exchange comes first in the condition, so a flush requested while no callback is set is
    // dropped, not kept for later.
    if (flushRequested.exchange (false) && onFlushRequested)
        onFlushRequested();
}

ClapHost::~ClapHost()
{
    stopTimer();
    // Calls already posted share this pointer and find it null from here on, so they do not reach
    // the destroyed host.
    alive->store (nullptr);
    timers.clear();
   #if JUCE_LINUX || JUCE_BSD
    // JUCE's event loop holds callbacks that capture this, so those the plug-in left registered
    // must go with the host.
    for (const auto& [fd, flags] : descriptors)
        juce::LinuxEventLoop::unregisterFdCallback (fd);
   #endif
}

void ClapHost::setPlugin (const clap_plugin_t* p) { plugin = p; }

const void* ClapHost::extension (const char* id) const
{
    // A service that is switched off has a null table, so the plug-in gets the same answer as for
    // an unknown name. The tables are members, so the pointers handed out last as long as the
    // host.
    const std::pair<const char*, const void*> offered[] {
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_TAIL, &tail },
        { CLAP_EXT_AUDIO_PORTS, &audioPorts },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfig },
        { CLAP_EXT_GUI, &gui },
        { CLAP_EXT_TIMER_SUPPORT, services.timers ? &timerSupport : nullptr },
       #if JUCE_LINUX || JUCE_BSD
        { CLAP_EXT_POSIX_FD_SUPPORT, services.descriptors ? &fdSupport : nullptr },
       #endif
    };

    for (const auto& [name, table] : offered)
        if (std::strcmp (name, id) == 0)
            return table;
    return nullptr;
}

// A breach is recorded and the calling function carries on, so the plug-in sees the usual answer.
void ClapHost::requireMainThread (const char* function)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        return;
    const std::lock_guard<std::mutex> lock (recordLock);
    violations.push_back (juce::String (function) + " called off the main thread");
}

void ClapHost::requireAudioThread (const char* function)
{
    if (inAudioThreadCall)
        return;
    const std::lock_guard<std::mutex> lock (recordLock);
    violations.push_back (juce::String (function) + " called off the audio thread");
}

void ClapHost::callOnMainThread (std::function<void()> call)
{
    // The lambda holds its own share of the guard, so it can be read after the host is gone.
    // Nothing keeps the host alive between the test and the call, so the host must be destroyed on
    // the message thread, where the two cannot interleave.
    juce::MessageManager::callAsync ([guard = alive, call = std::move (call)]
                                     {
                                         if (guard->load() != nullptr)
                                             call();
                                     });
}

bool ClapHost::registerTimer (uint32_t periodMs, clap_id* id)
{
    requireMainThread ("timer_support.register_timer");
    auto timer = std::make_unique<PluginTimer> (*this, nextTimerId++);
    // A period of 0 becomes 1 ms.
    timer->startTimer ((int) juce::jmax (1u, periodMs));
    *id = timer->id;
    // std::move is only a cast here; the pointer is emptied by the assignment, after timer->id has
    // been read for the key.
    timers[timer->id] = std::move (timer);
    ++timersEverRegistered;
    return true;
}

bool ClapHost::unregisterTimer (clap_id id)
{
    requireMainThread ("timer_support.unregister_timer");
    return timers.erase (id) > 0;
}

bool ClapHost::registerDescriptor (int fd, clap_posix_fd_flags_t flags)
{
    requireMainThread ("posix_fd_support.register_fd");
    // A second registration is refused and leaves the first one's flags as they were; changing
    // them is the job of modify_fd.
    if (descriptors.count (fd) > 0)
        return false;
    descriptors[fd] = flags;
    ++descriptorsEverRegistered;
   #if JUCE_LINUX || JUCE_BSD
    juce::LinuxEventLoop::registerFdCallback (fd, [this] (int readable)
    {
        if (auto* support = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT)))
            support->on_fd (plugin, readable, CLAP_POSIX_FD_READ);
    });
   #endif
    return true;
}

bool ClapHost::unregisterDescriptor (int fd)
{
    requireMainThread ("posix_fd_support.unregister_fd");
    if (descriptors.erase (fd) == 0)
        return false;
   #if JUCE_LINUX || JUCE_BSD
    juce::LinuxEventLoop::unregisterFdCallback (fd);
   #endif
    return true;
}

ClapHost::Counts ClapHost::getCounts() const
{
    const std::lock_guard<std::mutex> lock (recordLock);
    return counts;
}

std::vector<juce::String> ClapHost::getThreadViolations() const
{
    const std::lock_guard<std::mutex> lock (recordLock);
    return violations;
}

// These read without a lock, unlike the counts and violations above, because timers and
// descriptors belong to the main thread; call them there.
int ClapHost::getNumTimers() const { return (int) timers.size(); }
std::map<int, clap_posix_fd_flags_t> ClapHost::getDescriptors() const { return descriptors; }
int ClapHost::getNumTimersEverRegistered() const { return timersEverRegistered; }
int ClapHost::getNumDescriptorsEverRegistered() const { return descriptorsEverRegistered; }
