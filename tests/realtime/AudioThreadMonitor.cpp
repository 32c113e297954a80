#include "AudioThreadMonitor.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

// The test binary replaces the global allocation functions and interposes the mutex calls so
// that every event passes through here; the real work is forwarded to glibc unchanged.

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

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

    void* allocate (size_t size, size_t alignment)
    {
        count (allocations);
        return alignment <= alignof (std::max_align_t) ? __libc_malloc (size)
                                                       : __libc_memalign (alignment, size);
    }

    void release (void* p) noexcept
    {
        if (p != nullptr)
            count (deallocations);
        __libc_free (p);
    }

    void* allocateOrThrow (size_t size, size_t alignment)
    {
        if (void* p = allocate (size == 0 ? 1 : size, alignment))
            return p;
        throw std::bad_alloc();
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

extern "C"
{
    void* malloc (size_t size) noexcept { return allocate (size, 0); }
    void* calloc (size_t elements, size_t size) noexcept { count (allocations); return __libc_calloc (elements, size); }
    void free (void* p) noexcept { release (p); }

    void* realloc (void* p, size_t size) noexcept
    {
        if (p != nullptr)
            count (deallocations);
        if (size != 0 || p == nullptr)
            count (allocations);
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept { count (allocations); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { return memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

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
void* operator new (size_t size, const std::nothrow_t&) noexcept { return allocate (size == 0 ? 1 : size, 0); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocate (size == 0 ? 1 : size, 0); }
void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size == 0 ? 1 : size, (size_t) a); }
void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size == 0 ? 1 : size, (size_t) a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, size_t) noexcept { release (p); }
void operator delete[] (void* p, size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
