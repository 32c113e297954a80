#pragma once

#include <functional>

// What one thread did while it was being watched: heap allocations and releases (operator new
// and delete in every form and the malloc family) and mutex locks (pthread_mutex_lock/trylock).
struct AudioThreadEvents
{
    long allocations = 0;
    long deallocations = 0;
    long mutexLocks = 0;
};

// Runs work on the calling thread and counts only the events that thread causes meanwhile;
// other threads keep running unwatched. Not reentrant.
AudioThreadEvents watchThisThread (const std::function<void()>& work);
