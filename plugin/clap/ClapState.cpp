#include "ClapExtensions.h"
#include "ClapPlugin.h"

namespace
{
    // Far beyond any chunk of Krumb's; a stream that goes on longer is not one.
    constexpr size_t largestState = 16 * 1024 * 1024;

    bool writeAll (const clap_ostream_t* stream, const juce::MemoryBlock& chunk)
    {
        const auto* data = static_cast<const char*> (chunk.getData());
        for (size_t left = chunk.getSize(); left > 0;)
        {
            const auto written = stream->write (stream, data, left);
            if (written <= 0)
                return false;
            data += written;
            left -= (size_t) written;
        }
        return true;
    }

    bool readAll (const clap_istream_t* stream, juce::MemoryBlock& chunk)
    {
        char piece[4096];
        for (;;)
        {
            const auto read = stream->read (stream, piece, sizeof (piece));
            if (read == 0)
                return true;
            if (read < 0 || chunk.getSize() + (size_t) read > largestState)
                return false;
            chunk.append (piece, (size_t) read);
        }
    }
}

// The VST3's chunk, through streams that may take or give a few bytes at a time. A stream that
// fails, or holds no chunk the processor takes, leaves the instance as it was. Main thread only.
const clap_plugin_state_t ClapExtensions::state {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream)
    {
        auto& plugin = ClapPlugin::of (p);
        if (! plugin.isMainThread())
            return false;
        const auto chunk = plugin.getInstance().getState();
        return chunk.getSize() > 0 && writeAll (stream, chunk);
    },

    [] (const clap_plugin_t* p, const clap_istream_t* stream)
    {
        auto& plugin = ClapPlugin::of (p);
        juce::MemoryBlock chunk;
        if (! plugin.isMainThread() || ! readAll (stream, chunk) || ! plugin.getInstance().setState (chunk.getData(), chunk.getSize()))
            return false;
        plugin.tellHostValuesChanged();
        return true;
    },
};
