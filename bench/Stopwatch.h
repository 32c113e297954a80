#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Minimum and median of several timed repetitions, in nanoseconds.
struct Timing
{
    double minimum = 0.0;
    double median = 0.0;
};

inline Timing summarise (std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 == 1 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    return { samples.front(), median };
}

inline double nanosecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
}

// Runs prepare (untimed) then work (timed) for each repetition.
template <typename Prepare, typename Work>
Timing timeRepetitions (int repetitions, Prepare&& prepare, Work&& work)
{
    std::vector<double> samples;
    for (int r = 0; r < repetitions; ++r)
    {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        samples.push_back (nanosecondsSince (start));
    }
    return summarise (std::move (samples));
}
