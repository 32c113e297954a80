// lilv, serd, sord and sratom as JUCE bundles them (its LV2 hosting's own copy), compiled for the
// project's host programs and host-level tests; the plug-in carries no host.
#define JUCE_PLUGINHOST_LV2 1
#include <juce_audio_processors/juce_audio_processors_lv2_libs.cpp>
