#pragma once

// The properties of the LV2 state, named under the plug-in's URI (KRUMB_LV2_URI).
namespace Lv2StateKeys
{
    // The state chunk as the VST3 writes it (an atom:Chunk) and the layout of the LV2 state
    // around it (an atom:Int), so that a later layout can be told from this one.
    inline constexpr const char* chunk = KRUMB_LV2_URI "#chunk";
    inline constexpr const char* version = KRUMB_LV2_URI "#stateVersion";
    inline constexpr int currentVersion = 1;

    // What JUCE 7's LV2 client stored: the same chunk in JUCE's base-64 text (an atom:String),
    // or, for its single program's preset, the program number.
    inline constexpr const char* juceChunkText = KRUMB_LV2_URI ":StateString";
}
