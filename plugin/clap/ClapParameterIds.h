#pragma once

#include "processor/ParameterTable.h"

#include <clap/id.h>

#include <array>
#include <cstdint>
#include <optional>

// A CLAP parameter's id: its ParameterTable ID numbered as JUCE's VST3 client numbers it (JUCE's
// 32-bit string hash, 31 * hash + character, with the top bit cleared), so the id stays with the
// parameter whatever its place, and automation means the same number in the VST3 and the CLAP.
// Worked out at compile time: the audio thread looks ids up.
namespace ClapParameterIds
{
    constexpr clap_id hashOf (const char* text)
    {
        std::uint32_t hash = 0;
        for (; *text != 0; ++text)
            hash = 31u * hash + (std::uint32_t) (unsigned char) *text;
        return hash & 0x7fffffffu;
    }

    inline constexpr auto all = []
    {
        std::array<clap_id, Parameters::count> ids {};
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = hashOf (Parameters::table[i].id);
        return ids;
    }();

    constexpr clap_id of (int index) { return all[(std::size_t) index]; }

    constexpr std::optional<int> indexOf (clap_id id)
    {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == id)
                return (int) i;
        return std::nullopt;
    }
}
