#include "AudioThreadMonitor.h"

#include "process/AllocatorHooks.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <pthread.h>

// The test binary replaces the allocation functions (AllocatorHooks.cpp, and operator new and
// delete below, which end there) and interposes the mutex calls, so that every event passes
// through here; the real work is done by glibc unchanged.

namespace
{
    // Plain thread-local flag: reading it never allocates, so the hooks can test it safely.
    thread_local bool watching = false;

    std::atomic<long> allocations { 0 };
    std::atomic<long> deallocations { 0 };
    std::atomic<long> mutexLocks { 0 };

    void count (std::atomic<long>& counter) noexcept
    {
        if (watching)
            counter.fetch_add (1, std::memory_order_relaxed);
    }

    void* allocateOrThrow (size_t size, size_t alignment)
    {
        size = size == 0 ? 1 : size;
        void* p = alignment <= alignof (std::max_align_t)
                    ? std::malloc (size)
                    : std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment); // whole alignments

        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }

    void* allocateOrNull (size_t size, size_t alignment) noexcept
    {
        try
        {
            return allocateOrThrow (size, alignment);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }

    using MutexCall = int (*) (pthread_mutex_t*);

    // Resolved lazily without a guarded static: the guard itself might lock.
    MutexCall realMutexCall (std::atomic<MutexCall>& cache, const char* name)
    {
        MutexCall call = cache.load (std::memory_order_acquire);
        if (call == nullptr)
        {
            call = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, name));
            cache.store (call, std::memory_order_release);
        }
        return call;
    }

    std::atomic<MutexCall> realLock { nullptr };
    std::atomic<MutexCall> realTryLock { nullptr };
}

AudioThreadEvents watchThisThread (const std::function<void()>& work)
{
    allocations = deallocations = mutexLocks = 0;
    watching = true;
    work();
    watching = false;
    return { allocations.load(), deallocations.load(), mutexLocks.load() };
}

void heapBlockAllocated (void*, size_t) noexcept { count (allocations); }
void heapBlockReleased (void*, size_t) noexcept { count (deallocations); }

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        count (mutexLocks);
        return realMutexCall (realLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
    {
        count (mutexLocks);
        return realMutexCall (realTryLock, "pthread_mutex_trylock") (mutex);
    }
}

void* operator new (size_t size) { return allocateOrThrow (size, 0); }
void* operator new[] (size_t size) { return allocateOrThrow (size, 0); }
void* operator new (size_t size, std::align_val_t a) { return allocateOrThrow (size, (size_t) a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateOrThrow (size, (size_t) a); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, 0); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, 0); }
void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateOrNull (size, (size_t) a); }
void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateOrNull (size, (size_t) a); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
