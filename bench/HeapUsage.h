#pragma once

#include <cstddef>

// Live heap bytes of this process as the allocator hands them out (usable size of every block
// obtained through the malloc family, which operator new also uses), counted by the benchmark
// binary's own malloc, free and friends. Exact, unlike mallinfo, which misses cached chunks.
long long liveHeapBytes();
