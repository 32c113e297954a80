#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// An audio file as it is stored: its format, rate, depth and samples.
struct AudioFileContents
{
    juce::String formatName;
    double sampleRate = 0.0;
    int bits = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> audio;
};

// Reads a WAV, AIFF or FLAC file; an unreadable file is a test failure and gives empty contents.
AudioFileContents readAudio (const juce::File& file);

// Writes audio into file (replacing it) in the given format and bit depth.
void writeAudio (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate, int bits);
