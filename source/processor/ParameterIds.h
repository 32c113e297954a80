#pragma once

#include <array>

namespace ParameterIds
{
    inline constexpr const char* twist = "twist";
    inline constexpr const char* repeat = "repeat";
    inline constexpr const char* pitch = "pitch";
    inline constexpr const char* reverse = "reverse";
    inline constexpr const char* growl = "growl";
    inline constexpr const char* air = "air";
    inline constexpr const char* mix = "mix";
    inline constexpr const char* gain = "gain";
    inline constexpr const char* bypass = "bypass";

    // The host's parameter order.
    inline constexpr std::array<const char*, 9> all { twist, repeat, pitch, reverse, growl, air, mix, gain, bypass };

    // The sound parameters that presets and the baseline hold, always in this order.
    inline constexpr std::array<const char*, 8> sound { twist, repeat, pitch, reverse, growl, air, mix, gain };
}
