#include "BenchSections.h"
#include "BenchSignal.h"
#include "HostBlockRunner.h"
#include "Stopwatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

// Ten minutes rendered without a break, one minute of input looped; if anything grew with
// time (buffers, lists, denormal tails) the last minute would cost more than the first.
void runCostOverTime()
{
    constexpr double sampleRate = 48000.0;
    constexpr int channels = 2, blockSize = 64, minutes = 10;

    std::printf ("\n== Cost over time: %d minutes at %.0f Hz stereo, blocks of %d, default parameters\n\n",
                 minutes, sampleRate, blockSize);

    const auto input = makeNoise (channels, (int) sampleRate * 60);
    auto processor = makeProcessor (channels, sampleRate, blockSize);
    HostBlockRunner runner (input, blockSize);

    std::vector<double> perFrame;
    for (int minute = 0; minute < minutes; ++minute)
    {
        runner.restoreInput();
        const auto start = std::chrono::steady_clock::now();
        runner.process (*processor);
        perFrame.push_back (nanosecondsSince (start) / runner.frames());
        std::printf ("minute %2d: %7.2f ns/frame\n", minute + 1, perFrame.back());
    }

    const std::vector<double> middle (perFrame.begin() + 1, perFrame.end() - 1);
    const auto [low, high] = std::minmax_element (middle.begin(), middle.end());
    std::printf ("first %.2f, last %.2f ns/frame: last/first %.3f; minutes 2-%d spread %.2f..%.2f (noise)\n",
                 perFrame.front(), perFrame.back(), perFrame.back() / perFrame.front(), minutes - 1, *low, *high);
}
