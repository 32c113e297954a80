#include "BenchSections.h"
#include "BenchSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

bool writeHostInput (const juce::File& file)
{
    constexpr double sampleRate = 48000.0;
    const auto noise = makeNoise (2, (int) sampleRate * 60);
    const float* channels[] { noise[0].data(), noise[1].data() };

    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), sampleRate, 2, 24, {}, 0));
    return writer != nullptr && writer->writeFromFloatArrays (channels, 2, (int) noise[0].size());
}
