#pragma once

// The Windows build's plug-ins, as the Windows test programs reach them: each format's the same
// engine and editor, so each must render and paint as the others do.
namespace WindowsPlugins
{
    struct Format
    {
        const char* name;
        const char* path;
    };

    inline constexpr Format formats[] { { "VST3", KRUMB_BUNDLE_PATH }, { "CLAP", KRUMB_CLAP_PATH } };
}
