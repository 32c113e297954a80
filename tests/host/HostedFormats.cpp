/*
 * Pairs a loader for each format with the flags that tell its rules; nothing is loaded until a
 * row's load is called.
 */
#include "host/HostedFormats.h"
#include "host/BundleTestSupport.h"
#include "host/ClapTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "hosting/Lv2PluginInstance.h"

#include <gtest/gtest.h>

std::vector<HostedFormat> hostedFormats()
{
    // Flags are positional, in the struct's order: texts, silence on activation, longer blocks.
    return {
        { "Vst3", [] (double rate, int block) { return loadBuiltBundle (rate, block); }, true, false, false },
        { "Lv2",
          [] (double rate, int block)
          {
              auto loaded = Lv2PluginInstance::load (builtLv2Bundle(), lv2PluginUri(), rate, block);
              // EXPECT, as ASSERT cannot return from a non-void lambda; a null instance still
              // reaches the caller.
              EXPECT_NE (loaded.instance, nullptr) << loaded.error;
              // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
              return std::move (loaded.instance);
          },
          false, true, true },
        // A CLAP host never hands over more frames than it announced at activation.
        { "Clap", [] (double, int) -> std::unique_ptr<juce::AudioPluginInstance> { return loadBuiltClap(); }, true, true, false },
    };
}
