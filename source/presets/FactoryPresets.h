#pragma once

#include "processor/ParameterTable.h"

#include <array>

// The factory presets carried in the plug-in: a name and the eight sound parameters' real values,
// in the sound-parameter order (twist, repeat, pitch, reverse, growl, air, mix, gain in dB).
struct FactoryPreset
{
    const char* name;
    std::array<float, Parameters::numSound> values;
};

inline constexpr std::array<FactoryPreset, 9> factoryPresets {{
    { "Init",           { 0.5f,  0.5f,  0.5f, 0.3f,  0.3f,  0.25f, 1.0f, 0.0f } },
    { "Light Rust",     { 0.25f, 0.4f,  0.2f, 0.15f, 0.2f,  0.35f, 0.6f, 0.0f } },
    { "Machine Jam",    { 0.7f,  1.0f,  0.0f, 0.1f,  0.4f,  0.2f,  1.0f, 0.0f } },
    { "Backmasker",     { 0.6f,  0.5f,  0.2f, 1.0f,  0.25f, 0.3f,  1.0f, 0.0f } },
    { "Octave Gremlin", { 0.65f, 0.5f,  1.0f, 0.2f,  0.3f,  0.25f, 1.0f, 0.0f } },
    { "Stutter Storm",  { 0.85f, 0.9f,  0.4f, 0.4f,  0.35f, 0.2f,  1.0f, 0.0f } },
    { "Chrome Teeth",   { 0.55f, 0.6f,  0.5f, 0.3f,  0.9f,  0.15f, 1.0f, -2.0f } },
    { "Airy Sputter",   { 0.4f,  0.45f, 0.3f, 0.25f, 0.1f,  0.9f,  0.8f, 0.0f } },
    { "Total Meltdown", { 1.0f,  1.0f,  0.9f, 0.7f,  0.6f,  0.2f,  1.0f, -2.0f } },
}};

// A fresh plug-in, and a restored state that names no preset, is on the first factory preset.
inline constexpr const char* initialPresetName = factoryPresets.front().name;
