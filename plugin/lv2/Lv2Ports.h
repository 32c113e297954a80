#pragma once

#include "processor/ParameterTable.h"

#include <cstddef>
#include <cstdint>

// The LV2 plug-in's ports, by index: what the DSP library connects and what its Turtle
// description declares (plugin/lv2/turtle), so the two cannot disagree.
namespace Lv2Ports
{
    enum : uint32_t { audioInLeft, audioInRight, audioOutLeft, audioOutRight, firstParameter };

    // One input control port per parameter, in the host's order. The bypass is the host's
    // "enabled" port: the same switch inverted (1 = enabled = not bypassed).
    constexpr uint32_t parameter (std::size_t index) { return firstParameter + (uint32_t) index; }
    constexpr uint32_t enabled = parameter (Parameters::bypass);
    constexpr uint32_t latency = parameter (Parameters::count);
    constexpr uint32_t freeWheeling = latency + 1;
    constexpr uint32_t count = freeWheeling + 1;

    // The port's value for a parameter's real value, and the other way round.
    constexpr float portValue (std::size_t index, float realValue)
    {
        return index == Parameters::bypass ? (realValue >= 0.5f ? 0.0f : 1.0f) : realValue;
    }
    constexpr float realValue (std::size_t index, float portValue)
    {
        return index == Parameters::bypass ? (portValue >= 0.5f ? 0.0f : 1.0f) : portValue;
    }
}
