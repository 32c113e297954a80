/*
 * Patches the format description of a WAV file in place, without moving the samples. The start of
 * the file is read into memory, chunks are located there by walking from one to the next, and the
 * new bytes go back through one write helper. The block begins at the file's first byte, so an
 * offset found in it is also the offset to write at.
 */
#include "host/WavHeader.h"

#include <cstring>

namespace
{
    constexpr size_t plainFormatSize = 16;                // WAVEFORMAT: tag, channels, rate, bytes a second, block align, bits
    constexpr size_t floatFormatSize = plainFormatSize + 2; // and cbSize, 0
    constexpr size_t factChunkBytes = 8 + 4;               // the frame count
    constexpr size_t extensibleSubFormat = 24;             // where WAVE_FORMAT_EXTENSIBLE's sub-format GUID starts

    // JUCE opens an existing file without truncating it and starts at its end, so the position
    // must be set before writing. The stream buffers, so a failed write may show in the status
    // only after the flush.
    bool writeAt (const juce::File& file, size_t offset, const void* bytes, size_t size)
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! out.setPosition ((juce::int64) offset))
            return false;
        out.write (bytes, size);
        out.flush();
        return out.getStatus().wasOk();
    }
}

juce::MemoryBlock WavHeader::read (const juce::File& file)
{
    juce::MemoryBlock header;
    juce::FileInputStream in (file);
    if (in.openedOk())
        in.readIntoMemoryBlock (header, 4096);
    return header;
}

std::optional<WavHeader::Chunk> WavHeader::find (const juce::MemoryBlock& header, const char* id, size_t needed)
{
    const auto* bytes = static_cast<const char*> (header.getData());
    const bool isRiff = header.getSize() >= 12 && (std::memcmp (bytes, "RIFF", 4) == 0 || std::memcmp (bytes, "RF64", 4) == 0);
    if (! isRiff || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;

    // An odd-sized chunk is followed by a pad byte: one at 12 with size 5 ends at 25, and the next
    // starts at 26.
    for (size_t offset = 12; offset + 8 <= header.getSize();)
    {
        const Chunk chunk { offset, (juce::uint32) juce::ByteOrder::littleEndianInt (bytes + offset + 4) };
        if (std::memcmp (bytes + offset, id, 4) == 0)
            return chunk.contents() + needed <= header.getSize() ? std::optional<Chunk> (chunk) : std::nullopt;
        offset = chunk.contents() + chunk.size + (chunk.size & 1);
    }
    return std::nullopt;
}

bool WavHeader::markAsInteger (const juce::File& file)
{
    const auto header = read (file);
    const auto format = find (header, "fmt ", 2);
    if (! format)
        return false;

    // WAVE_FORMAT_PCM, or in WAVE_FORMAT_EXTENSIBLE (RF64) the first bytes of the sub-format GUID
    const juce::uint8 pcm[] { 1, 0 };
    const bool extensible = juce::ByteOrder::littleEndianShort (static_cast<const char*> (header.getData()) + format->contents()) == 0xfffe;
    // The two bytes to overwrite must lie inside the header that was read; a shorter one is
    // refused before anything is written.
    if (extensible && format->contents() + extensibleSubFormat + 2 > header.getSize())
        return false;
    return writeAt (file, format->contents() + (extensible ? extensibleSubFormat : 0), pcm, sizeof (pcm));
}

bool WavHeader::completeFloat (const juce::File& file)
{
    const auto header = read (file);
    const auto junk = find (header, "JUNK"), format = find (header, "fmt ", plainFormatSize), data = find (header, "data");
    if (format && format->size != plainFormatSize)
        return true;

    // JUCE pads the header with a JUNK chunk just before the "fmt " chunk.
    const auto grown = floatFormatSize - plainFormatSize + factChunkBytes;
    // JUNK must end exactly where the format chunk begins, because the two are rewritten as one
    // run of bytes, and it must hold the 14 bytes (2 + 12) that the new chunks take.
    if (! junk || ! format || ! data || format->offset != junk->contents() + junk->size || junk->size < grown)
        return false;

    const auto* fields = static_cast<const char*> (header.getData()) + format->contents();
    const auto blockAlign = juce::ByteOrder::littleEndianShort (fields + 12);
    if (blockAlign == 0)
        return false;

    juce::MemoryOutputStream chunks;
    // With a JUNK size of 28, the old run is 36 + 24 = 60 bytes and the new one 22 + 26 + 12 = 60,
    // so what follows keeps its offset.
    const auto junkSize = (int) (junk->size - grown);
    chunks.write ("JUNK", 4);
    chunks.writeInt (junkSize);
    chunks.writeRepeatedByte (0, (size_t) junkSize);
    chunks.write ("fmt ", 4);
    chunks.writeInt ((int) floatFormatSize);
    chunks.write (fields, plainFormatSize);
    chunks.writeShort (0); // cbSize: no extension
    chunks.write ("fact", 4);
    chunks.writeInt (4);
    chunks.writeInt ((int) (data->size / blockAlign));
    return writeAt (file, junk->offset, chunks.getData(), chunks.getDataSize());
}
