#include "process/AllocatorHooks.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// glibc's allocator under its own names, so the replacements can forward to it.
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
    void* allocated (void* block) noexcept
    {
        if (block != nullptr)
            heapBlockAllocated (block, malloc_usable_size (block));
        return block;
    }

    void released (void* block) noexcept
    {
        if (block != nullptr)
            heapBlockReleased (block, malloc_usable_size (block));
    }
}

extern "C"
{
    void* malloc (size_t size) noexcept { return allocated (__libc_malloc (size)); }
    void* calloc (size_t elements, size_t size) noexcept { return allocated (__libc_calloc (elements, size)); }
    void* memalign (size_t alignment, size_t size) noexcept { return allocated (__libc_memalign (alignment, size)); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { return memalign (alignment, size); }

    void free (void* block) noexcept
    {
        released (block);
        __libc_free (block);
    }

    // Reported as a release and an allocation; a failed one keeps the old block and reports nothing.
    void* realloc (void* block, size_t size) noexcept
    {
        const size_t oldBytes = block != nullptr ? malloc_usable_size (block) : 0;
        void* moved = __libc_realloc (block, size);

        if (block != nullptr && (moved != nullptr || size == 0))
            heapBlockReleased (block, oldBytes);
        return allocated (moved);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
