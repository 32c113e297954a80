#include "host/RenderJob.h"
#include "host/BlockRenderer.h"
#include "host/BundleLoader.h"
#include "host/DemoLoop.h"
#include "host/HostParameters.h"
#include "host/PluginSearch.h"
#include "host/SameFile.h"
#include "host/WriteProblem.h"

#include <cmath>

namespace
{
    // --tail auto ends once the output has stayed below -96 dBFS for 100 ms.
    const float quietLevel = juce::Decibels::decibelsToGain (-96.0f);
    constexpr double quietSeconds = 0.1;

    juce::String extensionsOf (const juce::AudioFormat& format)
    {
        return format.getFileExtensions().joinIntoString (" or ");
    }

    // The writable sample format nearest to the wanted one; ties go to the deeper one, so nothing
    // is lost that could have been kept. Float becomes 24-bit where float cannot be written.
    SampleFormat nearestWritable (const juce::Array<SampleFormat>& writable, SampleFormat wanted)
    {
        if (writable.contains (wanted))
            return wanted;

        SampleFormat best { 24, false };
        int bestDistance = std::numeric_limits<int>::max();
        for (const auto& candidate : writable)
        {
            const int distance = std::abs (candidate.bits - wanted.bits);
            if (! wanted.isFloat && ! candidate.isFloat && (distance < bestDistance || (distance == bestDistance && candidate.bits > best.bits)))
            {
                best = candidate;
                bestDistance = distance;
            }
        }
        return best;
    }
}

RenderJob::RenderJob (const juce::File& in, const juce::File& out, const RenderOptions& o) : input (in), output (out), options (o) {}

RenderJob::~RenderJob() = default;

juce::String RenderJob::openInput (AudioFiles& files)
{
    if (input == juce::File())
    {
        demo = DemoLoop::make();
        source = std::make_unique<juce::MemoryAudioSource> (demo, false);
        sampleRate = DemoLoop::sampleRate;
        inputLength = demo.getNumSamples();
        return {};
    }

    if (input.isDirectory())
        return "IN is a folder, not an audio file: " + input.getFullPathName();

    if (! input.existsAsFile())
        return "no such input file: " + input.getFullPathName();

    opened = files.open (input);
    if (opened.error.isNotEmpty())
        return opened.error;

    source = std::make_unique<ExactReaderSource> (*opened.reader);
    sampleRate = opened.reader->sampleRate;
    numChannels = (int) opened.reader->numChannels;
    inputLength = opened.reader->lengthInSamples;
    return {};
}

juce::String RenderJob::chooseOutput (AudioFiles& files, juce::AudioFormat*& format)
{
    const auto outputName = output.getFullPathName();

    if (options.format.isNotEmpty())
        format = files.formatNamed (options.format);
    else if (opened.format != nullptr)
        format = opened.format;
    else if ((format = files.formatForFile (output)) == nullptr)
        return "OUT must end in .wav, .aiff or .flac: " + outputName;

    if (files.formatForFile (output) != format)
    {
        if (options.format.isNotEmpty())
            return "OUT must end in " + extensionsOf (*format) + " for --format " + options.format + ": " + outputName;
        return "OUT must be a " + format->getFormatName() + " like IN (" + extensionsOf (*format) + "), or choose its format with --format: "
             + outputName;
    }

    const auto writable = AudioFiles::writableSamples (*format);
    if (options.bits)
    {
        written = *options.bits == RenderOptions::floatBits ? SampleFormat { 32, true } : SampleFormat { *options.bits, false };
        if (! writable.contains (written))
        {
            juce::StringArray choices;
            for (const auto& choice : writable)
                choices.add (choice.isFloat ? juce::String ("float") : juce::String (choice.bits));
            return format->getFormatName() + " cannot hold " + written.describe() + " samples; use --bits " + choices.joinIntoString (" or ");
        }
        return {};
    }

    const SampleFormat wanted = opened.reader != nullptr ? opened.samples : SampleFormat { 24, false };
    written = nearestWritable (writable, wanted);
    if (! (written == wanted))
        notes.add (format->getFormatName() + " cannot hold " + wanted.describe() + " samples; writing " + written.describe() + " to "
                   + outputName);
    return {};
}

juce::String RenderJob::setUp (AudioFiles& files, const Settings& settings, juce::StringArray& limitWarnings)
{
    if (output.isDirectory())
        return "OUT is a folder: " + output.getFullPathName();

    if (input != juce::File() && isSameFile (input, output))
        return "OUT is the input file; choose another name: " + output.getFullPathName();

    if (const auto error = openInput (files); error.isNotEmpty())
        return error;

    juce::AudioFormat* format = nullptr;
    if (const auto error = chooseOutput (files, format); error.isNotEmpty())
        return error;

    if (const auto reason = whyCannotWrite (PendingOutput::resolve (output)); reason.isNotEmpty())
        return "cannot write " + output.getFullPathName() + ": " + reason;

    auto loaded = BundleLoader::load (options.bundle ? *options.bundle : PluginSearch::find(), sampleRate, options.blockSize);
    if (loaded.instance == nullptr)
        return loaded.error;

    plugin = std::move (loaded.instance);
    if (plugin->getName() != "Krumb")
        return loaded.description.fileOrIdentifier + " holds \"" + plugin->getName() + "\", not Krumb";

    // Set before the plug-in is prepared, so it starts at these values rather than gliding in.
    for (const auto& [id, value] : settings)
    {
        auto* parameter = HostParameters::find (*plugin, id);
        if (parameter == nullptr)
            return "the plug-in has no parameter '" + id + "'";

        if (const auto applied = HostParameters::setRealValue (*parameter, value); applied.limited)
            limitWarnings.addIfNotAlreadyThere (id + "=" + juce::String (value) + " is outside " + juce::String (applied.minimum) + " to "
                                                + juce::String (applied.maximum) + "; using " + juce::String (applied.value));
    }

    if (! BlockRenderer::prepare (*plugin, numChannels, sampleRate, options.blockSize))
        return "the plug-in refused a " + juce::String (numChannels) + "-channel layout";

    // For the progress: --tail auto ends about when the plug-in's reported tail runs out.
    estimatedTail = (juce::int64) std::llround (options.tailSeconds.value_or (plugin->getTailLengthSeconds()) * sampleRate);

    pending = std::make_unique<PendingOutput> (output);
    writer = std::make_unique<SampleWriter> (*format, pending->file(), sampleRate, numChannels, written);
    if (! writer->isOpen())
        return "cannot write " + output.getFullPathName();

    return {};
}

juce::String RenderJob::render()
{
    const bool autoTail = ! options.tailSeconds.has_value();
    const auto maximumTail = (juce::int64) std::llround ((autoTail ? RenderOptions::maximumTailSeconds : *options.tailSeconds) * sampleRate);
    const auto quietNeeded = (juce::int64) std::llround (quietSeconds * sampleRate);
    juce::int64 quietRun = 0;
    bool ended = false, writeFailed = false;

    const auto progress = [this] (juce::int64 start) { samplesDone = start; };

    const auto sink = [&] (const juce::AudioBuffer<float>& block)
    {
        int keep = block.getNumSamples();

        if (autoTail)
        {
            for (int i = 0; i < block.getNumSamples() && ! ended; ++i)
            {
                if (writtenLength + i < inputLength)
                    continue;

                float level = 0.0f;
                for (int channel = 0; channel < block.getNumChannels(); ++channel)
                    level = std::max (level, std::abs (block.getSample (channel, i)));

                quietRun = level < quietLevel ? quietRun + 1 : 0;
                if (quietRun >= quietNeeded)
                {
                    keep = i + 1;
                    ended = true;
                }
            }
        }

        writeFailed = ! writer->write (block, keep);
        writtenLength += keep;
        return ! writeFailed && ! ended;
    };

    BlockRenderer::render (*plugin, *source, inputLength + maximumTail, numChannels, options.blockSize, progress, sink, ! options.passthrough);
    samplesDone = expectedLength();

    // What a write that stops part-way most often meets; anything else is named as what it is.
    const auto failed = "cannot write " + output.getFullPathName()
                      + (pending->file().getBytesFreeOnVolume() < 65536 ? ": the disk is full" : ": the write stopped part-way");
    if (writeFailed || ! writer->finish())
        return failed;

    // Read the file back: a disk that filled up while the header was completed shows here. The
    // reader is closed before the file takes its place: Windows replaces no file that is open.
    {
        std::unique_ptr<juce::AudioFormatReader> check (writer->format()->createReaderFor (pending->file().createInputStream().release(), true));
        if (check == nullptr || check->lengthInSamples != writtenLength)
            return failed;
    }
    if (! pending->commit())
        return "cannot write " + output.getFullPathName() + ": the file there could not be replaced (is it open in another program?)";

    if (! written.isFloat && writer->clippedSamples > 0)
    {
        const auto peakDb = juce::Decibels::gainToDecibels (writer->peak);
        notes.add (output.getFullPathName() + ": " + juce::String (writer->clippedSamples) + " samples above full scale were clipped (peak "
                   + (peakDb >= 0.0f ? "+" : "") + juce::String (peakDb, 1) + " dBFS); write float samples (--bits float, WAV) or lower gain by "
                   + juce::String (std::ceil (peakDb * 10.0f) / 10.0f, 1) + " dB or more");
    }

    return {};
}

juce::StringArray RenderJob::warnings() const
{
    return notes;
}
