#include "HeapUsage.h"

#include "process/AllocatorHooks.h"

#include <atomic>

namespace
{
    std::atomic<long long> liveBytes { 0 };
}

void heapBlockAllocated (void*, size_t usableBytes) noexcept
{
    liveBytes.fetch_add ((long long) usableBytes, std::memory_order_relaxed);
}

void heapBlockReleased (void*, size_t usableBytes) noexcept
{
    liveBytes.fetch_sub ((long long) usableBytes, std::memory_order_relaxed);
}

long long liveHeapBytes() { return liveBytes.load(); }
