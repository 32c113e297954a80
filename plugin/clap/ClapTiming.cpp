#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <cmath>

// No latency; the processor's tail at the rate of the current activation; the same sound in
// real time and offline.
const clap_plugin_latency_t ClapExtensions::latency { [] (const clap_plugin_t*) { return 0u; } };

const clap_plugin_tail_t ClapExtensions::tail {
    [] (const clap_plugin_t* p)
    {
        auto& plugin = ClapPlugin::of (p);
        return (uint32_t) std::lround (plugin.getInstance().getProcessor().getTailLengthSeconds() * plugin.getSampleRate());
    },
};

const clap_plugin_render_t ClapExtensions::render {
    [] (const clap_plugin_t*) { return false; },
    [] (const clap_plugin_t* p, clap_plugin_render_mode mode)
    {
        ClapPlugin::of (p).getInstance().getProcessor().setNonRealtime (mode == CLAP_RENDER_OFFLINE);
        return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE;
    },
};
