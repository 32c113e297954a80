#include "BenchSections.h"
#include "BenchSignal.h"
#include "HostBlockRunner.h"
#include "Stopwatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

// Ten minutes rendered without a break, one minute of input looped; if anything grew with
// time (buffers, lists, denormal tails) the last minute would cost more than the first.
// Each second is timed on its own; a minute's figure is the median of its seconds, which
// keeps other processes' bursts out of it.
void runCostOverTime()
{
    constexpr double sampleRate = 48000.0;
    constexpr int channels = 2, blockSize = 64, minutes = 10;
    constexpr int blocksPerSecond = (int) sampleRate / blockSize;

    std::printf ("\n== Cost over time: %d minutes at %.0f Hz stereo, blocks of %d, default parameters;\n"
                 "   ns per frame, median and minimum of the minute's seconds\n\n", minutes, sampleRate, blockSize);

    const auto input = makeNoise (channels, (int) sampleRate * 60);
    auto processor = makeProcessor (channels, sampleRate, blockSize);
    HostBlockRunner runner (input, blockSize);

    std::vector<Timing> perMinute;
    for (int minute = 0; minute < minutes; ++minute)
    {
        runner.restoreInput();
        std::vector<double> seconds;
        for (int first = 0; first + blocksPerSecond <= runner.numBlocks(); first += blocksPerSecond)
        {
            const auto start = std::chrono::steady_clock::now();
            runner.process (*processor, first, blocksPerSecond);
            seconds.push_back (nanosecondsSince (start) / sampleRate);
        }
        perMinute.push_back (summarise (seconds));
        std::printf ("minute %2d: median %7.2f  min %7.2f\n", minute + 1, perMinute.back().median, perMinute.back().minimum);
        std::fflush (stdout);
    }

    const auto byMedian = [] (const Timing& a, const Timing& b) { return a.median < b.median; };
    const auto [low, high] = std::minmax_element (perMinute.begin(), perMinute.end(), byMedian);
    std::printf ("first minute %.2f, last minute %.2f ns/frame (medians): last/first %.3f; all minutes %.2f..%.2f\n",
                 perMinute.front().median, perMinute.back().median, perMinute.back().median / perMinute.front().median,
                 low->median, high->median);
}
