#include "HeapUsage.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>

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
    std::atomic<long long> liveBytes { 0 };

    void* counted (void* p)
    {
        if (p != nullptr)
            liveBytes.fetch_add ((long long) malloc_usable_size (p), std::memory_order_relaxed);
        return p;
    }

    void uncount (void* p)
    {
        if (p != nullptr)
            liveBytes.fetch_sub ((long long) malloc_usable_size (p), std::memory_order_relaxed);
    }
}

long long liveHeapBytes() { return liveBytes.load(); }

extern "C"
{
    void* malloc (size_t size) noexcept { return counted (__libc_malloc (size)); }
    void* calloc (size_t elements, size_t size) noexcept { return counted (__libc_calloc (elements, size)); }
    void free (void* p) noexcept { uncount (p); __libc_free (p); }
    void* memalign (size_t alignment, size_t size) noexcept { return counted (__libc_memalign (alignment, size)); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { return memalign (alignment, size); }

    void* realloc (void* p, size_t size) noexcept
    {
        uncount (p);
        void* moved = __libc_realloc (p, size);
        if (moved == nullptr && size != 0)
            counted (p); // failed: the old block is still held
        return counted (moved);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
