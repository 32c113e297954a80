#pragma once

#include <cstddef>

// A binary that compiles AllocatorHooks.cpp replaces the malloc family (malloc, calloc, realloc,
// free, memalign, aligned_alloc, posix_memalign; operator new and delete end there too) with
// glibc's own allocator plus these two calls, which the binary defines. They run inside the
// allocator, so they must not allocate. usableBytes is the block's size as the allocator sees it.
void heapBlockAllocated (void* block, size_t usableBytes) noexcept;
void heapBlockReleased (void* block, size_t usableBytes) noexcept;
