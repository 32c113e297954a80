#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The chunks of a RIFF WAVE file's header, and what the renderer corrects in the header JUCE
// 7.0.5's WAV writer leaves: it marks every 32-bit file as float data, and describes float data
// with a bare 16-byte "fmt " chunk and no "fact" chunk, which sox and libsndfile warn about.
namespace WavHeader
{
    struct Chunk
    {
        size_t offset = 0; // of the chunk's id
        juce::uint32 size = 0;

        size_t contents() const { return offset + 8; }
    };

    // The first bytes of a file, where a WAV file keeps its header chunks.
    juce::MemoryBlock read (const juce::File& file);

    // The first chunk with this id in a RIFF WAVE header, if the header holds at least the first
    // `needed` bytes of its contents.
    std::optional<Chunk> find (const juce::MemoryBlock& header, const char* id, size_t needed = 0);

    // Marks the samples of a 32-bit file as integers (WAVE_FORMAT_PCM); they are stored as they are.
    bool markAsInteger (const juce::File& file);

    // Gives a float file an 18-byte "fmt " chunk (cbSize 0) and a "fact" chunk with its frame
    // count, in part of the room JUCE pads its header with, so the samples stay where they are.
    // A file of 4 GiB or more is RF64, described as WAVE_FORMAT_EXTENSIBLE already: left as it is.
    bool completeFloat (const juce::File& file);
}
