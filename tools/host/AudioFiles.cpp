#include "host/AudioFiles.h"

AudioFiles::AudioFiles()
{
    manager.registerFormat (new juce::WavAudioFormat(), true);
    manager.registerFormat (new juce::AiffAudioFormat(), false);
    manager.registerFormat (new juce::FlacAudioFormat(), false);
}

std::unique_ptr<juce::AudioFormatReader> AudioFiles::openReader (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
}

juce::AudioFormat* AudioFiles::formatOf (const juce::AudioFormatReader& reader) const
{
    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
        if (manager.getKnownFormat (i)->getFormatName() == reader.getFormatName())
            return manager.getKnownFormat (i);

    return nullptr;
}

juce::AudioFormat* AudioFiles::formatForName (const juce::File& file) const
{
    return manager.findFormatForFileExtension (file.getFileExtension());
}

int AudioFiles::writableBitDepth (juce::AudioFormat& format, int wantedBits)
{
    int best = wantedBits;
    int bestDistance = std::numeric_limits<int>::max();

    // Ties go to the deeper format, so nothing is lost that could have been kept.
    for (const int bits : format.getPossibleBitDepths())
    {
        const int distance = std::abs (bits - wantedBits);
        if (distance < bestDistance || (distance == bestDistance && bits > best))
        {
            best = bits;
            bestDistance = distance;
        }
    }

    return best;
}

std::unique_ptr<juce::AudioFormatWriter> AudioFiles::createWriter (juce::AudioFormat& format,
                                                                   std::unique_ptr<juce::OutputStream> stream,
                                                                   double sampleRate, int numChannels, int bits)
{
    if (stream == nullptr)
        return nullptr;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, 0));

    // The writer owns the stream from here on; without one, the stream is closed here.
    if (writer != nullptr)
        stream.release();

    return writer;
}
