#include "host/RenderTestSupport.h"
#include "support/CommandRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <map>

#include <sys/stat.h>

namespace
{
    juce::AudioFormatManager& formats()
    {
        static juce::AudioFormatManager manager;
        if (manager.getNumKnownFormats() == 0)
            manager.registerBasicFormats();
        return manager;
    }

    juce::AudioFormat& formatFor (const juce::String& extension)
    {
        return *formats().findFormatForFileExtension (extension == "aifc" ? juce::String ("aif") : extension);
    }

    // Integer samples exactly as a file stores them, left-justified in 32 bits.
    using Integers = std::vector<std::vector<int>>;

    // Random samples over the whole range of the depth, with both extremes in it.
    Integers randomIntegers (int numChannels, int numSamples, int bits)
    {
        juce::Random random (bits);
        Integers samples ((size_t) numChannels, std::vector<int> ((size_t) numSamples));
        const auto steps = (juce::int64) 1 << bits;
        for (auto& channel : samples)
        {
            for (auto& sample : channel)
                sample = (int) (juce::uint32) ((juce::uint64) (random.nextInt64() % steps) << (32 - bits));
            channel[0] = std::numeric_limits<int>::min();
            channel[1] = (int) (juce::uint32) ((juce::uint64) (steps / 2 - 1) << (32 - bits));
        }
        return samples;
    }

    void writeIntegers (const juce::File& file, juce::AudioFormat& format, const Integers& samples, int bits)
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, (unsigned) samples.size(), bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        std::vector<const int*> channels;
        for (const auto& channel : samples)
            channels.push_back (channel.data());
        channels.push_back (nullptr);
        ASSERT_TRUE (writer->write (channels.data(), (int) samples[0].size()));
    }

    struct Stored
    {
        int bits = 0;
        bool isFloat = false;
        Integers samples;
    };

    Stored readIntegers (const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (file.createInputStream()));
        Stored stored;
        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << file.getFullPathName();
            return stored;
        }
        stored.bits = (int) reader->bitsPerSample;
        stored.isFloat = reader->usesFloatingPointData;
        stored.samples.assign (reader->numChannels, std::vector<int> ((size_t) reader->lengthInSamples));
        std::vector<int*> channels;
        for (auto& channel : stored.samples)
            channels.push_back (channel.data());
        reader->read (channels.data(), (int) channels.size(), 0, (int) reader->lengthInSamples, false);
        return stored;
    }

    // A WAV file written byte by byte: for the sample formats JUCE 7.0.5 cannot write (32-bit
    // integer, 64-bit float). sampleBytes holds the interleaved little-endian samples.
    void writeWavByHand (const juce::File& file, int formatTag, int bits, int numChannels, const juce::MemoryBlock& sampleBytes)
    {
        const int bytesPerFrame = numChannels * bits / 8;
        juce::MemoryOutputStream wav;
        wav.write ("RIFF", 4);
        wav.writeInt (36 + (int) sampleBytes.getSize());
        wav.write ("WAVEfmt ", 8);
        wav.writeInt (16);
        wav.writeShort ((short) formatTag);
        wav.writeShort ((short) numChannels);
        wav.writeInt (48000);
        wav.writeInt (48000 * bytesPerFrame);
        wav.writeShort ((short) bytesPerFrame);
        wav.writeShort ((short) bits);
        wav.write ("data", 4);
        wav.writeInt ((int) sampleBytes.getSize());
        wav << sampleBytes;
        ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getDataSize()));
    }

    void writeInteger32Wav (const juce::File& file, const Integers& samples)
    {
        juce::MemoryOutputStream data;
        for (size_t i = 0; i < samples[0].size(); ++i)
            for (const auto& channel : samples)
                data.writeInt (channel[i]);
        writeWavByHand (file, 1, 32, (int) samples.size(), data.getMemoryBlock());
    }

    juce::uint32 littleEndian (const juce::MemoryBlock& bytes, size_t at, int size)
    {
        juce::uint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | (juce::uint8) bytes[at + (size_t) i];
        return value;
    }

    // A RIFF WAVE file's chunks, taken from its bytes.
    struct WavChunks
    {
        juce::uint32 riffSize = 0;
        size_t fileSize = 0;
        juce::StringArray ids; // in the file's order
        std::map<juce::String, juce::MemoryBlock> contents;
    };

    WavChunks chunksOf (const juce::File& file)
    {
        WavChunks wav;
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        wav.fileSize = bytes.getSize();
        if (bytes.getSize() < 12 || std::memcmp (bytes.begin(), "RIFF", 4) != 0 || std::memcmp (bytes.begin() + 8, "WAVE", 4) != 0)
        {
            ADD_FAILURE() << file.getFullPathName() << " is not a RIFF WAVE file";
            return wav;
        }

        wav.riffSize = littleEndian (bytes, 4, 4);
        for (size_t at = 12; at + 8 <= bytes.getSize();)
        {
            const juce::String id (bytes.begin() + at, 4);
            const auto size = littleEndian (bytes, at + 4, 4);
            if (at + 8 + size > bytes.getSize())
            {
                ADD_FAILURE() << id << " chunk of " << size << " bytes runs past the end of " << file.getFullPathName();
                break;
            }
            wav.ids.add (id);
            wav.contents[id] = juce::MemoryBlock (bytes.begin() + at + 8, size);
            at += 8 + size + (size & 1);
        }
        return wav;
    }

    // Interleaved little-endian floats, as a float file or a raw float stream holds them.
    std::vector<float> floatsOf (const juce::MemoryBlock& bytes)
    {
        std::vector<float> samples (bytes.getSize() / 4);
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const auto bits = littleEndian (bytes, i * 4, 4);
            std::memcpy (&samples[i], &bits, 4);
        }
        return samples;
    }

    std::vector<float> interleaved (const juce::AudioBuffer<float>& audio)
    {
        std::vector<float> samples;
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                samples.push_back (audio.getSample (channel, i));
        return samples;
    }

    float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        float largest = 0.0f;
        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
            largest = std::max (largest, std::abs (a[i] - b[i]));
        return largest;
    }

    // The value of a "Name : value" line of a tool's report.
    juce::String reported (const juce::String& report, const juce::String& name)
    {
        for (const auto& line : juce::StringArray::fromLines (report))
            if (line.startsWith (name) && line.fromFirstOccurrenceOf (name, false, false).trimStart().startsWithChar (':'))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return {};
    }

    // A reader's lines about problems: sox starts them with "sox " (WARN, FAIL), sndfile-info
    // with asterisks or "Error".
    juce::StringArray complaints (const juce::String& report)
    {
        juce::StringArray found;
        for (const auto& line : juce::StringArray::fromLines (report))
            if (line.startsWith ("sox ") || line.startsWithChar ('*') || line.containsIgnoreCase ("error"))
                found.add (line);
        return found;
    }

    // The largest difference between two integer files in steps of 2^(32 - bits).
    juce::int64 largestStepDifference (const Integers& a, const Integers& b)
    {
        juce::int64 largest = 0;
        for (size_t channel = 0; channel < a.size(); ++channel)
            for (size_t i = 0; i < a[channel].size(); ++i)
                largest = std::max (largest, std::abs ((juce::int64) a[channel][i] - (juce::int64) b[channel][i]));
        return largest;
    }
}

using RenderFiles = RenderFixture;

// Integer samples go through the renderer unchanged when the plug-in leaves them alone, whatever
// the format; 32-bit integers keep the 24 bits a float holds, and stay 32-bit integer WAV.
TEST_F (RenderFiles, IntegerSamplesComeBackBitForBit)
{
    struct Case { const char* extension; int bits; int numChannels; juce::StringArray how; juce::int64 tolerance; };
    const Case cases[] {
        { "wav", 16, 2, { "--passthrough" }, 0 },
        { "wav", 24, 1, { "--passthrough" }, 0 },
        { "aif", 16, 2, { "--passthrough" }, 0 },
        { "aifc", 24, 2, { "--passthrough" }, 0 },
        { "flac", 16, 1, { "--passthrough" }, 0 },
        { "flac", 24, 2, { "--passthrough" }, 0 },
        { "wav", 16, 2, { "--set", "bypass=1" }, 0 },                     // bypassed from sample 0
        { "wav", 32, 2, { "--passthrough" }, 128 },                         // rounded to 24 significant bits
    };

    for (const auto& c : cases)
    {
        const juce::String name = juce::String (c.bits) + "-bit ." + c.extension + " " + c.how.joinIntoString (" ");
        const auto in = file (juce::String ("in.") + c.extension), out = file (juce::String ("out.") + c.extension);
        const auto samples = randomIntegers (c.numChannels, 6000, c.bits);
        if (c.bits == 32)
            writeInteger32Wav (in, samples);
        else
            writeIntegers (in, formatFor (c.extension), samples, c.bits);

        juce::StringArray args { in.getFullPathName(), out.getFullPathName(), "--tail", "0" };
        args.addArray (c.how);
        const auto result = run (args);
        ASSERT_EQ (result.code, 0) << name << ": " << result.err;

        const auto stored = readIntegers (out);
        EXPECT_EQ (stored.bits, c.bits) << name;
        EXPECT_FALSE (stored.isFloat) << name;
        ASSERT_EQ (stored.samples.size(), samples.size()) << name;
        ASSERT_EQ (stored.samples[0].size(), samples[0].size()) << name;
        EXPECT_LE (largestStepDifference (stored.samples, samples), c.tolerance) << name;
    }
}

TEST_F (RenderFiles, FormatAndBitDepthCanBeChosen)
{
    struct Case { juce::StringArray options; const char* output; const char* formatName; int bits; bool isFloat; };
    const Case cases[] {
        { { "--format", "flac" }, "out.flac", "FLAC file", 24, false }, // float WAV in, nearest FLAC depth
        { { "--format=flac", "--bits=16" }, "out.flac", "FLAC file", 16, false },
        { { "--format", "aiff", "--bits", "24" }, "out.aiff", "AIFF file", 24, false },
        { { "--bits", "32" }, "out.wav", "WAV file", 32, false },
        { { "--bits", "16" }, "out.wav", "WAV file", 16, false },
    };

    const auto input = writeFloatInput ("in.wav", 4800);
    const auto expected = expectedRender (input, 48000.0, {}, 0, 512, true);

    for (const auto& c : cases)
    {
        juce::StringArray args { path ("in.wav"), path (c.output), "--tail", "0" };
        args.addArray (c.options);
        const auto result = run (args);
        ASSERT_EQ (result.code, 0) << c.options.joinIntoString (" ") << ": " << result.err;

        const auto output = readAudio (file (c.output));
        EXPECT_EQ (output.formatName, c.formatName) << c.output;
        EXPECT_EQ (output.bits, c.bits) << c.output;
        EXPECT_EQ (output.isFloat, c.isFloat) << c.output;
        EXPECT_LE (largestDifference (output.audio, expected), 1.0f / (float) (1 << (std::min (c.bits, 24) - 1))) << c.output; // one step

        file (c.output).deleteFile();
    }
}

// What a WAV reader finds in the renderer's files, taken from their bytes: PCM integers in a
// 16-byte "fmt " chunk, float samples in an 18-byte one (cbSize 0) with a "fact" chunk holding
// the frame count, as the WAVE convention asks of a format other than PCM. sox and libsndfile
// read every one without a complaint; float samples come back from libsndfile and from the
// renderer itself bit for bit, and from sox within one of the 2^-24 steps it rounds float
// output to.
TEST_F (RenderFiles, WavFilesAreWhatReadersExpect)
{
    struct Case { const char* bits; int formatTag, bitsPerSample, formatSize; };
    const Case cases[] { { "16", 1, 16, 16 }, { "24", 1, 24, 16 }, { "32", 1, 32, 16 }, { "float", 3, 32, 18 } };
    constexpr int frames = 4800, channels = 2;

    const auto input = writeFloatInput ("in.wav", frames);
    // Below full scale: sndfile-convert scales float files whose peak reaches 1 down to it.
    const auto rendered = expectedRender (input, 48000.0, { { "gain", -6.0f } }, 0);
    ASSERT_LT (rendered.getMagnitude (0, rendered.getNumSamples()), 1.0f);
    const auto expected = interleaved (rendered);

    for (const auto& c : cases)
    {
        const auto out = file (juce::String ("out-") + c.bits + ".wav");
        const auto result = run ({ path ("in.wav"), out.getFullPathName(), "--tail", "0", "--set", "gain=-6", "--bits", c.bits });
        ASSERT_EQ (result.code, 0) << c.bits << ": " << result.err;

        const auto wav = chunksOf (out);
        EXPECT_EQ (wav.riffSize, wav.fileSize - 8) << c.bits;
        ASSERT_TRUE (wav.ids.contains ("fmt ") && wav.ids.contains ("data")) << c.bits << ": " << wav.ids.joinIntoString (", ");
        EXPECT_LT (wav.ids.indexOf ("fmt "), wav.ids.indexOf ("data")) << c.bits;

        const auto& format = wav.contents.at ("fmt ");
        const auto blockAlign = (juce::uint32) (channels * c.bitsPerSample / 8);
        ASSERT_EQ ((int) format.getSize(), c.formatSize) << c.bits;
        EXPECT_EQ (littleEndian (format, 0, 2), (juce::uint32) c.formatTag) << c.bits;
        EXPECT_EQ (littleEndian (format, 2, 2), (juce::uint32) channels) << c.bits;
        EXPECT_EQ (littleEndian (format, 4, 4), 48000u) << c.bits;
        EXPECT_EQ (littleEndian (format, 8, 4), 48000u * blockAlign) << c.bits;
        EXPECT_EQ (littleEndian (format, 12, 2), blockAlign) << c.bits;
        EXPECT_EQ (littleEndian (format, 14, 2), (juce::uint32) c.bitsPerSample) << c.bits;
        EXPECT_EQ (wav.contents.at ("data").getSize(), frames * blockAlign) << c.bits;

        const bool isFloat = c.formatTag == 3;
        EXPECT_EQ (wav.ids.contains ("fact"), isFloat) << c.bits;
        if (isFloat)
        {
            EXPECT_EQ (littleEndian (format, 16, 2), 0u); // cbSize
            ASSERT_EQ (wav.contents.at ("fact").getSize(), 4u);
            EXPECT_EQ (littleEndian (wav.contents.at ("fact"), 0, 4), (juce::uint32) frames);
            EXPECT_LT (wav.ids.indexOf ("fact"), wav.ids.indexOf ("data"));
        }

        const auto sox = runCommand ({ "sox", out.getFullPathName(), "-n", "stat" });
        EXPECT_EQ (sox.exitCode, 0) << c.bits << ": " << sox.output;
        EXPECT_EQ (complaints (sox.output), juce::StringArray()) << c.bits;
        EXPECT_EQ (reported (sox.output, "Samples read"), juce::String (frames * channels)) << c.bits << ": " << sox.output;

        const auto libsndfile = runCommand ({ "sndfile-info", out.getFullPathName() });
        EXPECT_EQ (libsndfile.exitCode, 0) << c.bits << ": " << libsndfile.output;
        EXPECT_EQ (complaints (libsndfile.output), juce::StringArray()) << c.bits << ": " << libsndfile.output;
        EXPECT_EQ (reported (libsndfile.output, "Frames"), juce::String (frames)) << c.bits << ": " << libsndfile.output;

        if (! isFloat)
            continue;

        const auto samples = floatsOf (wav.contents.at ("data"));
        ASSERT_EQ (samples.size(), expected.size());
        EXPECT_EQ (largestDifference (samples, expected), 0.0f);

        const auto raw = file ("libsndfile.raw");
        const auto converted = runCommand ({ "sndfile-convert", "-float32", "-endian=little", out.getFullPathName(), raw.getFullPathName() });
        ASSERT_EQ (converted.exitCode, 0) << converted.output;
        juce::MemoryBlock libsndfileSamples;
        raw.loadFileAsData (libsndfileSamples);
        EXPECT_TRUE (libsndfileSamples == wav.contents.at ("data"));

        const auto soxRaw = file ("sox.raw");
        const auto soxConverted = runCommand ({ "sox", out.getFullPathName(), "-t", "raw", "-e", "floating-point", "-b", "32", "-L", soxRaw.getFullPathName() });
        EXPECT_EQ (soxConverted.exitCode, 0) << soxConverted.output;
        EXPECT_EQ (complaints (soxConverted.output), juce::StringArray());
        juce::MemoryBlock soxSamples;
        soxRaw.loadFileAsData (soxSamples);
        ASSERT_EQ (soxSamples.getSize(), wav.contents.at ("data").getSize());
        EXPECT_LE (largestDifference (floatsOf (soxSamples), samples), std::ldexp (1.0f, -24));

        const auto again = file ("again.wav");
        const auto passed = run ({ out.getFullPathName(), again.getFullPathName(), "--tail", "0", "--passthrough" });
        ASSERT_EQ (passed.code, 0) << passed.err;
        EXPECT_TRUE (chunksOf (again).contents["data"] == wav.contents.at ("data"));
    }
}

// A file whose data ends before its header says is refused, not padded with silence.
TEST_F (RenderFiles, TruncatedInputsAreRefused)
{
    struct Case { const char* extension; int bits; size_t cutBytes; const char* found; };
    const Case cases[] {
        { "wav", 16, 5000 * 4, "1000 frames found, 6000 declared" }, // 4 bytes a frame
        { "aif", 24, 5000 * 6, "1000 frames found, 6000 declared" },
        { "flac", 16, 16000, nullptr },                                // noise hardly compresses
    };

    for (const auto& c : cases)
    {
        const auto in = file (juce::String ("in.") + c.extension);
        writeIntegers (in, formatFor (c.extension), randomIntegers (2, 6000, c.bits), c.bits);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (in.loadFileAsData (bytes));
        ASSERT_TRUE (in.replaceWithData (bytes.getData(), bytes.getSize() - c.cutBytes));

        const auto result = run ({ in.getFullPathName(), path (juce::String ("out.") + c.extension) });
        EXPECT_NE (result.code, 0) << c.extension;
        EXPECT_EQ (lineCount (result.err), 1) << result.err;
        EXPECT_TRUE (contains (result.err, in.getFullPathName() + ": the audio data ends early: ")) << result.err;
        EXPECT_TRUE (contains (result.err, " declared")) << result.err;
        if (c.found != nullptr)
        {
            EXPECT_TRUE (contains (result.err, c.found)) << result.err;
        }
        EXPECT_FALSE (file (juce::String ("out.") + c.extension).exists()) << c.extension;
    }
}

// JUCE's readers cannot convert 64-bit float WAV: refused, with the reason.
TEST_F (RenderFiles, SixtyFourBitFloatWavIsRefusedWithTheReason)
{
    juce::MemoryOutputStream data;
    for (int i = 0; i < 200; ++i)
        data.writeDouble (0.25);
    writeWavByHand (file ("in.wav"), 3, 64, 2, data.getMemoryBlock());

    const auto result = run ({ path ("in.wav"), path ("out.wav") });
    EXPECT_NE (result.code, 0);
    EXPECT_TRUE (contains (result.err, path ("in.wav") + " holds 64-bit samples, which JUCE's readers cannot convert")) << result.err;
    EXPECT_FALSE (file ("out.wav").exists());
}

// Integer files cannot hold the soft clipper's peaks above full scale: they are counted and the
// user is told how to keep them; float files keep them.
TEST_F (RenderFiles, ClippingIntoIntegerFilesIsReported)
{
    writeFloatInput ("in.wav", 4800);
    const juce::StringArray loud { "--set", "mix=0", "gain=12", "--tail", "0" };

    auto args = juce::StringArray { path ("in.wav"), path ("loud.wav"), "--bits", "16" };
    args.addArray (loud);
    const auto clipped = run (args);
    ASSERT_EQ (clipped.code, 0) << clipped.err;
    EXPECT_EQ (lineCount (clipped.err), 1) << clipped.err;
    EXPECT_TRUE (contains (clipped.err, "krumb-render: warning: " + path ("loud.wav") + ": ")) << clipped.err;
    EXPECT_TRUE (contains (clipped.err, " samples above full scale were clipped (peak +")) << clipped.err;
    EXPECT_TRUE (contains (clipped.err, "--bits float")) << clipped.err;

    args = { path ("in.wav"), path ("loud-float.wav") };
    args.addArray (loud);
    const auto kept = run (args);
    ASSERT_EQ (kept.code, 0) << kept.err;
    EXPECT_EQ (kept.err, "");
    const auto output = readAudio (file ("loud-float.wav"));
    EXPECT_GT (output.audio.getMagnitude (0, output.audio.getNumSamples()), 1.0f);
}

// --tail auto runs on until the output has stayed below -96 dBFS for 100 ms (at most 10 s); the
// samples are those of a longer fixed tail.
TEST_F (RenderFiles, AutomaticTailEndsAfterATenthOfASecondOfQuiet)
{
    const auto input = writeFloatInput ("in.wav", 9600);
    const float quiet = juce::Decibels::decibelsToGain (-96.0f);

    struct Case { const char* name; juce::StringArray settings; int shortest; };
    const Case cases[] {
        { "Machine Jam", { "--preset", "Machine Jam" }, 12000 }, // repeats run on beyond the plug-in's 0.25 s
        { "bypassed", { "--set", "bypass=1" }, 4800 },         // silent at once: exactly 100 ms
    };

    for (const auto& c : cases)
    {
        juce::StringArray automatic { path ("in.wav"), path ("auto.wav") }, fixed { path ("in.wav"), path ("fixed.wav"), "--tail", "10" };
        automatic.addArray (c.settings);
        fixed.addArray (c.settings);
        ASSERT_EQ (run (automatic).code, 0) << c.name;
        ASSERT_EQ (run (fixed).code, 0) << c.name;

        const auto tailed = readAudio (file ("auto.wav")).audio, longest = readAudio (file ("fixed.wav")).audio;
        ASSERT_EQ (longest.getNumSamples(), 9600 + 480000) << c.name;
        const int tail = tailed.getNumSamples() - 9600;
        EXPECT_GE (tail, c.shortest) << c.name;
        EXPECT_LT (tail, 480000) << c.name;
        if (std::string (c.name) == "bypassed")
        {
            EXPECT_EQ (tail, 4800);
        }

        // The last 100 ms are quiet, and the sample before them is not (unless the tail is only those 100 ms).
        const auto level = [&tailed] (int i) { return std::max (std::abs (tailed.getSample (0, i)), std::abs (tailed.getSample (1, i))); };
        for (int i = tailed.getNumSamples() - 4800; i < tailed.getNumSamples(); ++i)
            ASSERT_LT (level (i), quiet) << c.name << " at " << i;
        if (tail > 4800)
        {
            EXPECT_GE (level (tailed.getNumSamples() - 4801), quiet) << c.name;
        }
        EXPECT_EQ (largestDifference (tailed, longest), 0.0f) << c.name;
    }
}

// Replacing a file keeps its permissions; a symbolic link as OUT writes the file it points to.
TEST_F (RenderFiles, ReplacedOutputKeepsItsPermissionsAndLinksAreFollowed)
{
    writeFloatInput ("in.wav", 480);
    const auto target = folder.getChildFile ("takes/final.wav");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.replaceWithText ("old take"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (target.createSymbolicLink (file ("current.wav"), true));

    const auto result = run ({ path ("in.wav"), path ("current.wav"), "--tail", "0" });
    ASSERT_EQ (result.code, 0) << result.err;

    EXPECT_TRUE (file ("current.wav").isSymbolicLink());
    EXPECT_EQ (readAudio (target).audio.getNumSamples(), 480);
    struct stat status {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_EQ (status.st_mode & 07777, 0640u);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
