/* Preloaded into lv2file by the LV2 tests. lv2file never runs a block longer than its --blocksize,
   and tells the plug-in so through the maxBlockLength option, but it does not list the
   buf-size#boundedBlockLength feature, without which JUCE's LV2 client refuses to be instantiated.
   This adds that one declaration to the features lv2file passes and changes nothing else. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

/* LV2_Feature's layout, from the LV2 core header. */
typedef struct
{
    const char* URI;
    void* data;
} Feature;

typedef void* (*Instantiate) (const void* plugin, double sampleRate, const Feature* const* features);

void* lilv_plugin_instantiate (const void* plugin, double sampleRate, const Feature* const* features)
{
    static const Feature boundedBlockLength = { "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength", NULL };
    const Instantiate instantiate = (Instantiate) dlsym (RTLD_NEXT, "lilv_plugin_instantiate");

    size_t count = 0;
    while (features != NULL && features[count] != NULL)
        ++count;

    const Feature** extended = calloc (count + 2, sizeof *extended);
    if (extended == NULL)
        return instantiate (plugin, sampleRate, features);

    for (size_t i = 0; i < count; ++i)
        extended[i] = features[i];
    extended[count] = &boundedBlockLength;

    /* The plug-in may keep the array for its life, so it is not freed. */
    return instantiate (plugin, sampleRate, extended);
}
