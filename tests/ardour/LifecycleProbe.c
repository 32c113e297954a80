// An LV2 plug-in that passes its stereo input through and writes to the file named by
// KRUMB_PROBE_LOG every call a host makes and every option it passes: what the host tells an LV2
// before, during and after a bounce. The audio thread's lines are written only when something
// changes (block length, free-wheeling), with the number of run calls since the last line.
// Its second plug-in, the capture probe, also appends every frame it passes on to the file named
// by KRUMB_PROBE_CAPTURE (interleaved stereo, 32-bit floats): what a host that renders no file
// played through the plug-ins ahead of it.
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Both plug-ins share one set of callbacks and differ only in their URI, which instantiate checks
// to decide whether a capture file is opened. Each instance owns a Probe holding its files, its
// port pointers and the state that run compares against. run only counts a block that brings
// nothing new; logRuns later turns the count into one line, and the other callbacks that log after
// instantiation, save optionsGet, call it first so that the log keeps the order of events.
#define PROBE_URI "urn:krumb:test:lifecycle-probe"
#define CAPTURE_URI "urn:krumb:test:capture-probe"

// The host passes these numbers to connectPort. Left and right must stay adjacent, because run
// reaches the right channel as IN_L + 1 and OUT_L + 1.
enum { IN_L, IN_R, OUT_L, OUT_R, FREE_WHEELING, PORT_COUNT };

typedef struct
{
    // Points at the descriptor's own string, so it is not freed; it tells the two plug-ins apart
    // in the first-sound line.
    const char* uri;
    FILE* log;
    // NULL except in the capture probe, which is how run and cleanup know whether there is a file
    // to handle.
    FILE* capture;
    LV2_URID_Map* map;
    LV2_URID_Unmap* unmap;
    // Stay 0 when the host offers no map feature. No valid URID is 0, so option values are then
    // logged by type and size only.
    LV2_URID atomInt, atomFloat;
    // Outputs are kept here as const too; run casts that away when it writes them.
    const float* ports[PORT_COUNT];
    unsigned long runs;
    uint32_t lastBlock;
    float lastFreeWheeling;
    unsigned long long framesSinceActivate;
    int heardSound;
} Probe;

static const char* uriOf (const Probe* probe, LV2_URID urid)
{
    return probe->unmap != NULL ? probe->unmap->unmap (probe->unmap->handle, urid) : "?";
}

// The array ends at the first option whose key is 0, and a NULL array logs nothing. The size is
// checked along with the type before a value is read through its pointer.
static void logOptions (Probe* probe, const char* call, const LV2_Options_Option* options)
{
    for (const LV2_Options_Option* o = options; o != NULL && o->key != 0; ++o)
    {
        fprintf (probe->log, "%s option %s = ", call, uriOf (probe, o->key));
        if (o->type == probe->atomInt && o->size == sizeof (int32_t))
            fprintf (probe->log, "%d\n", *(const int32_t*) o->value);
        else if (o->type == probe->atomFloat && o->size == sizeof (float))
            fprintf (probe->log, "%g\n", (double) *(const float*) o->value);
        else
            fprintf (probe->log, "(%s, %u bytes)\n", uriOf (probe, o->type), o->size);
    }
    fflush (probe->log);
}

static LV2_Handle instantiate (const LV2_Descriptor* descriptor, double rate, const char* bundle, const LV2_Feature* const* features)
{
    (void) bundle;
    const char* path = getenv ("KRUMB_PROBE_LOG");
    Probe* probe = calloc (1, sizeof (Probe));
    // Appending lets several instances add to one log, whereas the capture file below is emptied
    // each time a capture probe is made.
    probe->log = fopen (path != NULL ? path : "/dev/null", "a");
    probe->uri = descriptor->URI;
    if (strcmp (descriptor->URI, CAPTURE_URI) == 0)
    {
        const char* capture = getenv ("KRUMB_PROBE_CAPTURE");
        probe->capture = fopen (capture != NULL ? capture : "/dev/null", "wb");
    }
    // The same value run uses for an unconnected port, so a missing free-wheeling port does not
    // count as a change.
    probe->lastFreeWheeling = -1.0f;
    fprintf (probe->log, "instantiate %s rate %g\n", descriptor->URI, rate);
    // Kept until the loop is over: the host may list its options before the map and unmap features
    // needed to print them.
    const LV2_Options_Option* options = NULL;
    for (int i = 0; features != NULL && features[i] != NULL; ++i)
    {
        fprintf (probe->log, "instantiate feature %s\n", features[i]->URI);
        if (strcmp (features[i]->URI, LV2_URID__map) == 0)
            probe->map = features[i]->data;
        else if (strcmp (features[i]->URI, LV2_URID__unmap) == 0)
            probe->unmap = features[i]->data;
        else if (strcmp (features[i]->URI, LV2_OPTIONS__options) == 0)
            options = features[i]->data;
    }
    if (probe->map != NULL)
    {
        probe->atomInt = probe->map->map (probe->map->handle, "http://lv2plug.in/ns/ext/atom#Int");
        probe->atomFloat = probe->map->map (probe->map->handle, "http://lv2plug.in/ns/ext/atom#Float");
    }
    logOptions (probe, "instantiate", options);
    return probe;
}

static void connectPort (LV2_Handle instance, uint32_t port, void* data)
{
    Probe* probe = instance;
    if (port < PORT_COUNT)
        probe->ports[port] = data;
}

// Does not flush; callers do so after their own line, or close the file.
static void logRuns (Probe* probe)
{
    if (probe->runs > 0)
        fprintf (probe->log, "run x%lu\n", probe->runs);
    probe->runs = 0;
}

static void activate (LV2_Handle instance)
{
    Probe* probe = instance;
    logRuns (probe);
    fprintf (probe->log, "activate\n");
    fflush (probe->log);
    // Makes the next non-empty block log its length even if it matches the last one before
    // activation.
    probe->lastBlock = 0;
    probe->framesSinceActivate = 0;
    probe->heardSound = 0;
}

static void run (LV2_Handle instance, uint32_t frames)
{
    Probe* probe = instance;
    const float freeWheeling = probe->ports[FREE_WHEELING] != NULL ? *probe->ports[FREE_WHEELING] : -1.0f;
    // Three blocks of 256 and then one of 64 log the 256 line, "run x3", then the 64 line: the
    // count includes the block that was announced.
    if (frames != probe->lastBlock || freeWheeling != probe->lastFreeWheeling)
    {
        logRuns (probe);
        fprintf (probe->log, "run %u frames, free-wheeling %g, %llu frames since activate\n", frames, (double) freeWheeling,
                 probe->framesSinceActivate);
        fflush (probe->log);
        probe->lastBlock = frames;
        probe->lastFreeWheeling = freeWheeling;
    }
    // Scans only until the first non-zero sample since activation. With blocks of 256, a sound at
    // index 10 of the third is reported at 512 + 10 = 522, so this must precede the addition to
    // framesSinceActivate.
    for (uint32_t i = 0; i < frames && ! probe->heardSound; ++i)
        if (probe->ports[IN_L][i] != 0.0f || probe->ports[IN_R][i] != 0.0f)
        {
            logRuns (probe);
            fprintf (probe->log, "first sound at frame %llu since activate (%s)\n", probe->framesSinceActivate + i, probe->uri);
            fflush (probe->log);
            probe->heardSound = 1;
        }
    ++probe->runs;
    probe->framesSinceActivate += frames;
    if (probe->capture != NULL)
    {
        for (uint32_t i = 0; i < frames; ++i)
        {
            const float frame[2] = { probe->ports[IN_L][i], probe->ports[IN_R][i] };
            fwrite (frame, sizeof (float), 2, probe->capture);
        }
        // Hands each block to the system at once, so the file is complete up to here even if the
        // host exits without cleanup.
        fflush (probe->capture);
    }
    // A host may connect one buffer as both input and output; the samples are then already in
    // place, and memcpy must not be given overlapping memory.
    for (int c = 0; c < 2; ++c)
        if (probe->ports[IN_L + c] != probe->ports[OUT_L + c])
            memcpy ((float*) probe->ports[OUT_L + c], probe->ports[IN_L + c], sizeof (float) * frames);
}

static void deactivate (LV2_Handle instance)
{
    Probe* probe = instance;
    logRuns (probe);
    fprintf (probe->log, "deactivate\n");
    fflush (probe->log);
}

static void cleanup (LV2_Handle instance)
{
    Probe* probe = instance;
    logRuns (probe);
    fprintf (probe->log, "cleanup\n");
    fclose (probe->log);
    if (probe->capture != NULL)
        fclose (probe->capture);
    free (probe);
}

static uint32_t optionsGet (LV2_Handle instance, LV2_Options_Option* options)
{
    Probe* probe = instance;
    for (LV2_Options_Option* o = options; o != NULL && o->key != 0; ++o)
        fprintf (probe->log, "options get %s\n", uriOf (probe, o->key));
    fflush (probe->log);
    // No value is filled in, so the host is told the option is unknown.
    return LV2_OPTIONS_ERR_UNKNOWN;
}

static uint32_t optionsSet (LV2_Handle instance, const LV2_Options_Option* options)
{
    Probe* probe = instance;
    logRuns (probe);
    logOptions (probe, "options set", options);
    return LV2_OPTIONS_SUCCESS;
}

static const void* extensionData (const char* uri)
{
    static const LV2_Options_Interface options = { optionsGet, optionsSet };
    return strcmp (uri, LV2_OPTIONS__interface) == 0 ? &options : NULL;
}

static const LV2_Descriptor descriptors[] = {
    { PROBE_URI, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData },
    { CAPTURE_URI, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData },
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    // Hosts count up from 0 until they get NULL, so a new entry in the table is found without a
    // change here.
    return index < sizeof (descriptors) / sizeof (descriptors[0]) ? &descriptors[index] : NULL;
}
