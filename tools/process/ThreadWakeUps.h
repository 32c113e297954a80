#pragma once

#include <juce_core/juce_core.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <set>

// Linux threads of this process, by kernel thread id, and how often they have gone to sleep and
// woken up: a thread that polls every millisecond wakes about a thousand times a second, one
// that waits for work only when work comes.
namespace ThreadWakeUps
{
    inline pid_t currentThreadId() { return (pid_t) syscall (SYS_gettid); }

    inline std::set<pid_t> threadsOfThisProcess()
    {
        std::set<pid_t> ids;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            ids.insert ((pid_t) task.getFileName().getIntValue());
        return ids;
    }

    // The threads that have started since `before` was taken and still run.
    inline std::set<pid_t> threadsSince (const std::set<pid_t>& before)
    {
        std::set<pid_t> added;
        for (const auto thread : threadsOfThisProcess())
            if (before.count (thread) == 0)
                added.insert (thread);
        return added;
    }

    // The thread's voluntary context switches so far; -1 once it has ended.
    inline long long count (pid_t thread)
    {
        const auto status = juce::File ("/proc/self/task/" + juce::String (thread) + "/status");
        for (const auto& line : juce::StringArray::fromLines (status.loadFileAsString()))
            if (line.startsWith ("voluntary_ctxt_switches:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return -1;
    }

    // How often each thread woke up during the next `milliseconds`.
    inline std::map<pid_t, long long> during (const std::set<pid_t>& threads, int milliseconds)
    {
        std::map<pid_t, long long> before;
        for (const auto thread : threads)
            before[thread] = count (thread);

        juce::Thread::sleep (milliseconds);

        std::map<pid_t, long long> wakeUps;
        for (const auto thread : threads)
            wakeUps[thread] = count (thread) - before[thread];
        return wakeUps;
    }
}
