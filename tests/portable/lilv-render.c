/* Renders raw audio through an installed LV2 plug-in with the system's lilv, as an LV2 host does:
   the plug-in found where lilv looks for plug-ins (LV2_PATH, by default ~/.lv2 first), a state
   preset restored into it, then the audio run through it in blocks.
     lilv-render URI PRESET.ttl BLOCK CHANNELS IN.raw OUT.raw
   The files hold 32-bit floats, channel after channel, each the same length. Any atom port gets
   an empty event sequence to read and room to write, and every control port its default. */
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { maxUrids = 256, atomCapacity = 65536 };

static char* urids[maxUrids];
static uint32_t uridCount;

static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    (void) handle;
    for (uint32_t i = 0; i < uridCount; ++i)
        if (strcmp (urids[i], uri) == 0)
            return i + 1;
    if (uridCount == maxUrids)
        return 0;
    urids[uridCount] = strdup (uri);
    return ++uridCount;
}

static const char* unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    (void) handle;
    return urid >= 1 && urid <= uridCount ? urids[urid - 1] : NULL;
}

static float* readFloats (const char* path, long* count)
{
    FILE* file = fopen (path, "rb");
    if (file == NULL || fseek (file, 0, SEEK_END) != 0)
        return NULL;
    *count = ftell (file) / (long) sizeof (float);
    rewind (file);
    float* data = malloc ((size_t) *count * sizeof (float));
    if (data != NULL && fread (data, sizeof (float), (size_t) *count, file) != (size_t) *count)
        data = NULL;
    fclose (file);
    return data;
}

static int fail (const char* what)
{
    fprintf (stderr, "lilv-render: %s\n", what);
    return 1;
}

int main (int argc, char** argv)
{
    if (argc != 7)
        return fail ("usage: lilv-render URI PRESET.ttl BLOCK CHANNELS IN.raw OUT.raw");

    const int block = atoi (argv[3]), channels = atoi (argv[4]);
    long total = 0;
    float* input = readFloats (argv[5], &total);
    if (input == NULL || block <= 0 || channels <= 0)
        return fail ("cannot read the input, or a bad block size or channel count");
    const long frames = total / channels;
    float* output = calloc ((size_t) total, sizeof (float));

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    LilvNode* uri = lilv_new_uri (world, argv[1]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == NULL)
        return fail ("the plug-in is not installed where lilv looks");
    printf ("%s\n", lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin)));

    LV2_URID_Map map = { NULL, mapUri };
    LV2_URID_Unmap unmap = { NULL, unmapUri };
    const int32_t maxBlock = block;
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (NULL, LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock, mapUri (NULL, LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL },
    };
    const LV2_Feature mapFeature = { LV2_URID__map, &map }, unmapFeature = { LV2_URID__unmap, &unmap },
                      optionsFeature = { LV2_OPTIONS__options, (void*) options },
                      boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, NULL };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, NULL };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, 48000.0, features);
    if (instance == NULL)
        return fail ("the plug-in refused to be instantiated");
    LilvState* state = lilv_state_new_from_file (world, &map, NULL, argv[2]);
    if (state == NULL)
        return fail ("cannot read the preset");
    lilv_state_restore (state, instance, NULL, NULL, 0, features);

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
    const uint32_t ports = lilv_plugin_get_num_ports (plugin);
    float* controls = calloc (ports, sizeof (float));
    float* audio = calloc ((size_t) ports * (size_t) block, sizeof (float));
    LV2_Atom_Sequence* atoms = calloc (ports, atomCapacity);
    int audioIn = 0, audioOut = 0;
    int audioInPort[16], audioOutPort[16];

    for (uint32_t p = 0; p < ports; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
        const int isInput = lilv_port_is_a (plugin, port, inputClass);
        if (lilv_port_is_a (plugin, port, audioClass))
        {
            if (isInput && audioIn < 16)
                audioInPort[audioIn++] = (int) p;
            else if (! isInput && audioOut < 16)
                audioOutPort[audioOut++] = (int) p;
            lilv_instance_connect_port (instance, p, audio + (size_t) p * (size_t) block);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            LV2_Atom_Sequence* sequence = (LV2_Atom_Sequence*) ((char*) atoms + (size_t) p * atomCapacity);
            lilv_instance_connect_port (instance, p, sequence);
        }
        else
        {
            LilvNode* value = NULL;
            lilv_port_get_range (plugin, port, &value, NULL, NULL);
            controls[p] = value != NULL ? lilv_node_as_float (value) : 0.0f;
            lilv_node_free (value);
            lilv_instance_connect_port (instance, p, controls + p);
        }
    }
    if (audioIn != channels || audioOut != channels)
        return fail ("the plug-in's audio ports do not match the channel count");

    lilv_instance_activate (instance);
    for (long start = 0; start < frames; start += block)
    {
        const long length = frames - start < block ? frames - start : block;
        for (int c = 0; c < channels; ++c)
            memcpy (audio + (size_t) audioInPort[c] * (size_t) block, input + c * frames + start, (size_t) length * sizeof (float));
        for (uint32_t p = 0; p < ports; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
            if (! lilv_port_is_a (plugin, port, atomClass))
                continue;
            LV2_Atom_Sequence* sequence = (LV2_Atom_Sequence*) ((char*) atoms + (size_t) p * atomCapacity);
            sequence->atom.type = lilv_port_is_a (plugin, port, inputClass) ? mapUri (NULL, LV2_ATOM__Sequence) : mapUri (NULL, LV2_ATOM__Chunk);
            sequence->atom.size = lilv_port_is_a (plugin, port, inputClass) ? sizeof (LV2_Atom_Sequence_Body) : atomCapacity - sizeof (LV2_Atom);
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        }
        lilv_instance_run (instance, (uint32_t) length);
        for (int c = 0; c < channels; ++c)
            memcpy (output + c * frames + start, audio + (size_t) audioOutPort[c] * (size_t) block, (size_t) length * sizeof (float));
    }
    lilv_instance_deactivate (instance);

    FILE* out = fopen (argv[6], "wb");
    if (out == NULL || fwrite (output, sizeof (float), (size_t) total, out) != (size_t) total || fclose (out) != 0)
        return fail ("cannot write the output");

    lilv_state_free (state);
    lilv_instance_free (instance);
    lilv_world_free (world);
    return 0;
}
