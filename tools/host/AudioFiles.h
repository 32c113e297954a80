#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// The audio files the renderer reads and writes: WAV, AIFF and FLAC.
class AudioFiles
{
public:
    AudioFiles();

    // A reader for the file, or null when it is not audio in one of the three formats.
    std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file);

    // The format that wrote the reader's file, or the one a file name's extension names; null if none.
    juce::AudioFormat* formatOf (const juce::AudioFormatReader& reader) const;
    juce::AudioFormat* formatForName (const juce::File& file) const;

    // The bit depth the format can write that is nearest to the wanted one (the wanted one if it can).
    static int writableBitDepth (juce::AudioFormat& format, int wantedBits);

    // A writer into stream; null if the format cannot write this rate, channel count or depth.
    static std::unique_ptr<juce::AudioFormatWriter> createWriter (juce::AudioFormat& format,
                                                                  std::unique_ptr<juce::OutputStream> stream,
                                                                  double sampleRate, int numChannels, int bits);

private:
    juce::AudioFormatManager manager;
};
