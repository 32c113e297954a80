#pragma once

#include <clap/clap.h>

// The extension tables Krumb's CLAP offers; each file of the client defines its own.
namespace ClapExtensions
{
    extern const clap_plugin_params_t params;                      // ClapParams.cpp
    extern const clap_plugin_state_t state;                        // ClapState.cpp
    extern const clap_plugin_audio_ports_t audioPorts;             // ClapAudioPorts.cpp
    extern const clap_plugin_audio_ports_config_t audioPortsConfig;
    extern const clap_plugin_latency_t latency;                    // ClapTiming.cpp
    extern const clap_plugin_tail_t tail;
    extern const clap_plugin_render_t render;
    extern const clap_plugin_gui_t gui;                            // ClapGui.cpp
    extern const clap_plugin_timer_support_t timerSupport;
    extern const clap_plugin_posix_fd_support_t posixFdSupport;
}
