#pragma once

// Live heap bytes of this process as the allocator hands them out (usable size of every block of
// the malloc family, which operator new also uses), counted through the benchmark binary's own
// allocation hooks. Exact, unlike mallinfo, which misses cached chunks.
long long liveHeapBytes();
