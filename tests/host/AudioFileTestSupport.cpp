#include "host/AudioFileTestSupport.h"

#include <gtest/gtest.h>

AudioFileContents readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    AudioFileContents contents;
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return contents;
    }

    contents.formatName = reader->getFormatName();
    contents.sampleRate = reader->sampleRate;
    contents.bits = (int) reader->bitsPerSample;
    contents.isFloat = reader->usesFloatingPointData;
    contents.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return contents;
}

void writeAudio (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
{
    file.deleteFile(); // a file stream appends to what is there
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    ASSERT_NE (writer, nullptr) << file.getFullPathName();
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
