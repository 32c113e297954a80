#include "BenchSections.h"
#include "BenchSignal.h"
#include "HostBlockRunner.h"
#include "MandatoryWorkFloor.h"
#include "Stopwatch.h"

#include <algorithm>
#include <cstdio>

namespace
{
    constexpr double secondsPerPass = 3.0;
    constexpr double sampleRates[] { 44100.0, 48000.0, 96000.0 };
    constexpr int channelCounts[] { 1, 2 };
    constexpr int hostBlockSizes[] { 16, 64, 256, 1024, 4096 };

    struct Row
    {
        int blockSize;
        Timing engine;
    };

    Timing timeEngine (const std::vector<std::vector<float>>& input, int channels, double sampleRate,
                       int blockSize, const ParameterSetting& setting, int repetitions,
                       std::vector<std::vector<float>>* outputCopy)
    {
        auto processor = makeProcessor (channels, sampleRate, blockSize);
        applySetting (*processor, setting);
        HostBlockRunner runner (input, blockSize);

        runner.restoreInput(); // warm-up pass: fills the capture buffer, settles the caches
        runner.process (*processor);

        const auto timing = timeRepetitions (repetitions, [&] { runner.restoreInput(); }, [&] { runner.process (*processor); });
        if (outputCopy != nullptr)
            *outputCopy = runner.output();
        return timing;
    }

    // The floor is timed after every engine row, so that a busy moment of the machine cannot
    // raise it for the whole group; its minimum over all of them is kept.
    class FloorTimer
    {
    public:
        FloorTimer (const std::vector<std::vector<float>>& in, double sampleRate, const ParameterSetting& setting)
            : input (in), output (in),
              floor (sampleRate, settingValue (setting, "growl", 0.3f), settingValue (setting, "air", 0.25f),
                     settingValue (setting, "mix", 1.0f), settingValue (setting, "gain", 0.0f))
        {
        }

        void time (const std::vector<std::vector<float>>& engineOutput, int repetitions)
        {
            tanhPerFrame = floor.tanhCallsPerFrame (engineOutput);
            floor.process (input, engineOutput, output); // warm-up
            const auto timing = timeRepetitions (repetitions, [] {}, [&] { floor.process (input, engineOutput, output); });
            minimum = minimum == 0.0 ? timing.minimum : std::min (minimum, timing.minimum);
        }

        double minimum = 0.0;
        double tanhPerFrame = 0.0;

    private:
        const std::vector<std::vector<float>>& input;
        std::vector<std::vector<float>> output;
        MandatoryWorkFloor floor;
    };
}

void runEngineCost (int repetitions)
{
    std::printf ("\n== Engine cost: processBlock over %.0f s of noise per pass, %d passes; ns per frame "
                 "(one time step, all channels)\n", secondsPerPass, repetitions);
    std::printf ("   x real time is from the median; engine/floor compares minima.\n\n");
    std::printf ("%7s %3s %-8s %6s %11s %11s %11s %11s %7s %8s\n",
                 "rate", "ch", "setting", "block", "min ns", "median ns", "x realtime", "floor ns", "tanh/f", "eng/floor");

    for (const double sampleRate : sampleRates)
        for (const int channels : channelCounts)
            for (const auto& setting : benchSettings())
            {
                const int frames = (int) (sampleRate * secondsPerPass);
                const auto input = makeNoise (channels, frames);

                std::vector<std::vector<float>> engineOutput;
                FloorTimer floor (input, sampleRate, setting);
                std::vector<Row> rows;
                for (const int blockSize : hostBlockSizes)
                {
                    rows.push_back ({ blockSize, timeEngine (input, channels, sampleRate, blockSize, setting, repetitions,
                                                             rows.empty() ? &engineOutput : nullptr) });
                    floor.time (engineOutput, repetitions);
                }

                const double floorPerFrame = floor.minimum / frames;
                const double tanhPerFrame = floor.tanhPerFrame;

                for (const auto& row : rows)
                {
                    const double minPerFrame = row.engine.minimum / frames;
                    const double medianPerFrame = row.engine.median / frames;
                    const double realTime = 1e9 / sampleRate / medianPerFrame;
                    std::printf ("%7.0f %3d %-8s %6d %11.2f %11.2f %11.0f %11.2f %7.2f %8.2f\n",
                                 sampleRate, channels, setting.name, row.blockSize, minPerFrame, medianPerFrame,
                                 realTime, floorPerFrame, tanhPerFrame, minPerFrame / floorPerFrame);
                }
                std::fflush (stdout);
            }
}
