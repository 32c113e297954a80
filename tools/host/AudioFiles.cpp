#include "host/AudioFiles.h"
#include "host/FlacFrameCount.h"
#include "host/WavHeader.h"

#include <cmath>

namespace
{
    constexpr double integerFullScale = 2147483648.0; // 2^31: readers hand integers over left-justified in 32 bits

    // Remembers the last read, so that a read cut short by the end of the file shows.
    class ReadWatch : public juce::InputStream
    {
    public:
        explicit ReadWatch (std::unique_ptr<juce::FileInputStream> source) : stream (std::move (source)) {}

        juce::int64 getTotalLength() override { return stream->getTotalLength(); }
        bool isExhausted() override { return stream->isExhausted(); }
        juce::int64 getPosition() override { return stream->getPosition(); }
        bool setPosition (juce::int64 position) override { return stream->setPosition (position); }

        int read (void* destination, int bytes) override
        {
            last = { stream->getPosition(), bytes, 0 };
            last.got = stream->read (destination, bytes);
            return last.got;
        }

        struct Read
        {
            juce::int64 position = 0;
            int requested = 0, got = 0;
        } last;

    private:
        std::unique_ptr<juce::FileInputStream> stream;
    };

    juce::String tooDeep (int bits)
    {
        return " holds " + juce::String (bits) + "-bit samples, which JUCE's readers cannot convert; save it as 32-bit float or 24-bit";
    }

    // Why JUCE 7.0.5's readers refuse a file that is WAV all the same, if that is the reason.
    juce::String unreadableWavReason (const juce::File& file)
    {
        const auto header = WavHeader::read (file);
        const auto format = WavHeader::find (header, "fmt ", 16);
        if (! format)
            return {};

        const auto bits = juce::ByteOrder::littleEndianShort (static_cast<const char*> (header.getData()) + format->contents() + 14);
        return bits > 32 ? tooDeep (bits) : juce::String();
    }

    // WAV and AIFF readers read a frame straight from its place in the file: reading the last
    // frame the header declares shows whether the data reaches that far, and if not, how far.
    juce::String checkDataLength (juce::AudioFormatReader& reader, ReadWatch& watch)
    {
        const auto declared = reader.lengthInSamples;
        const auto bytesPerFrame = (juce::int64) reader.numChannels * reader.bitsPerSample / 8;
        if (declared <= 0 || bytesPerFrame <= 0)
            return {};

        int frame[2] {};
        int* channels[] { frame, frame + 1 };
        reader.read (channels, (int) reader.numChannels, declared - 1, 1, false);

        if (watch.last.got >= watch.last.requested)
            return {};

        const auto dataStart = watch.last.position - (declared - 1) * bytesPerFrame;
        const auto found = juce::jmax ((juce::int64) 0, (watch.getTotalLength() - dataStart) / bytesPerFrame);
        return "the audio data ends early: " + juce::String (found) + " frames found, " + juce::String (declared) + " declared";
    }
}

AudioFiles::AudioFiles()
{
    manager.registerFormat (new juce::WavAudioFormat(), true);
    manager.registerFormat (new juce::AiffAudioFormat(), false);
    manager.registerFormat (new juce::FlacAudioFormat(), false);
}

AudioFiles::Input AudioFiles::open (const juce::File& file)
{
    Input input;
    const auto name = file.getFullPathName();

    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        input.error = "cannot open " + name;
        return input;
    }

    auto watch = std::make_unique<ReadWatch> (std::move (stream));
    auto& watched = *watch;
    input.reader.reset (manager.createReaderFor (std::move (watch)));

    if (input.reader == nullptr)
    {
        const auto reason = unreadableWavReason (file);
        input.error = reason.isNotEmpty() ? name + reason : "cannot read " + name + " as WAV, AIFF or FLAC audio";
        return input;
    }

    auto& reader = *input.reader;
    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
        if (manager.getKnownFormat (i)->getFormatName() == reader.getFormatName())
            input.format = manager.getKnownFormat (i);

    input.samples = { (int) reader.bitsPerSample, reader.usesFloatingPointData };

    if (reader.numChannels < 1 || reader.numChannels > 2)
        input.error = name + " has " + juce::String (reader.numChannels) + " channels; only mono and stereo files can be rendered";
    else if (reader.bitsPerSample > 32)
        input.error = name + tooDeep ((int) reader.bitsPerSample);
    else if (reader.sampleRate <= 0.0)
        input.error = name + " has no sample rate";
    else if (const auto error = input.format == formatNamed ("flac") ? FlacFrameCount::check (file, reader.lengthInSamples)
                                                                     : checkDataLength (reader, watched);
             error.isNotEmpty())
        input.error = name + ": " + error;

    return input;
}

juce::AudioFormat* AudioFiles::formatNamed (const juce::String& name) const
{
    return manager.findFormatForFileExtension (name == "aiff" ? juce::String ("aif") : name);
}

juce::AudioFormat* AudioFiles::formatForFile (const juce::File& file) const
{
    const auto extension = file.getFileExtension().toLowerCase();
    return manager.findFormatForFileExtension (extension == ".aifc" ? juce::String (".aif") : extension);
}

juce::Array<SampleFormat> AudioFiles::writableSamples (const juce::AudioFormat& format)
{
    juce::Array<SampleFormat> writable;
    writable.add (SampleFormat { 16, false }, SampleFormat { 24, false });
    if (format.getFormatName() == juce::WavAudioFormat().getFormatName())
        writable.add (SampleFormat { 32, false }, SampleFormat { 32, true });
    return writable;
}

ExactReaderSource::ExactReaderSource (juce::AudioFormatReader& r) : reader (r) {}

void ExactReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto& buffer = *info.buffer;
    const int numChannels = buffer.getNumChannels();
    const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) info.numSamples, reader.lengthInSamples - position);

    info.clearActiveBufferRegion();

    if (available > 0)
    {
        if (reader.usesFloatingPointData)
        {
            reader.read (&buffer, info.startSample, available, position, true, numChannels > 1);
        }
        else
        {
            const auto needed = (size_t) numChannels * (size_t) available;
            if (integersSize < needed)
            {
                integers.malloc (needed);
                integersSize = needed;
            }

            std::vector<int*> channels;
            for (int channel = 0; channel < numChannels; ++channel)
                channels.push_back (integers.get() + channel * available);

            reader.read (channels.data(), numChannels, position, available, false);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto* destination = buffer.getWritePointer (channel, info.startSample);
                for (int i = 0; i < available; ++i)
                    destination[i] = (float) ((double) channels[(size_t) channel][i] / integerFullScale);
            }
        }
    }

    position += info.numSamples;
}

SampleWriter::SampleWriter (juce::AudioFormat& format, const juce::File& target, double sampleRate, int numChannels, SampleFormat s)
    : outputFormat (&format), file (target), samples (s), isWav (format.getFormatName() == juce::WavAudioFormat().getFormatName())
{
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return;

    writer.reset (format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, samples.bits, {}, 0));

    // The writer owns the stream from here on; without one, the stream is closed here.
    if (writer != nullptr)
        stream.release();

    integers.resize ((size_t) numChannels);
}

bool SampleWriter::write (const juce::AudioBuffer<float>& block, int numSamples)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        peak = std::max (peak, block.getMagnitude (channel, 0, numSamples));

    if (samples.isFloat)
        return writer->writeFromAudioSampleBuffer (block, 0, numSamples);

    const double fullScale = std::ldexp (1.0, samples.bits - 1);
    const int shift = 32 - samples.bits;
    std::vector<const int*> channels;

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto& out = integers[(size_t) channel];
        out.resize ((size_t) numSamples);
        const auto* in = block.getReadPointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const double scaled = std::round ((double) in[i] * fullScale);
            if (std::abs (in[i]) > 1.0f)
                ++clippedSamples;
            const auto limited = (juce::int64) juce::jlimit (-fullScale, fullScale - 1.0, scaled);
            out[(size_t) i] = (int) (juce::uint32) ((juce::uint64) limited << shift);
        }
        channels.push_back (out.data());
    }
    channels.push_back (nullptr);

    return writer->write (channels.data(), numSamples);
}

bool SampleWriter::finish()
{
    if (writer == nullptr)
        return false;

    writer.reset(); // completes the file's header

    if (! isWav || samples.bits != 32)
        return true;
    return samples.isFloat ? WavHeader::completeFloat (file) : WavHeader::markAsInteger (file);
}
