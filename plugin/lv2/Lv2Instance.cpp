/*
 * Carries an LV2 host's calls to a ClientInstance. connectPort only stores the host's pointers;
 * run reads through them, passes on the control values that moved and then has the client process
 * the audio. The host's options reach setOptions from the constructor, or later through the
 * options interface, and settle the sample rate and block length that activate hands to the
 * client.
 */
#include "Lv2Instance.h"
#include "Lv2Features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

#include <cmath>

// Every feature is optional: a host with none at all (Debian 11's lv2file offers none) plays the
// plug-in through its ports.
Lv2Instance* Lv2Instance::create (double sampleRate, const LV2_Feature* const* features)
{
    return new Lv2Instance (sampleRate, static_cast<const LV2_URID_Map*> (Lv2Features::dataOf (features, LV2_URID__map)),
                            static_cast<const LV2_Options_Option*> (Lv2Features::dataOf (features, LV2_OPTIONS__options)));
}

// The ids come from map(), which reads uridMap, so uridMap has to stay declared before them.
// Options are read in the body, once the client, ids and rate they need exist.
Lv2Instance::Lv2Instance (double rate, const LV2_URID_Map* m, const LV2_Options_Option* options)
    : uridMap (m),
      atomInt (map (LV2_ATOM__Int)), atomFloat (map (LV2_ATOM__Float)), atomDouble (map (LV2_ATOM__Double)),
      atomChunk (map (LV2_ATOM__Chunk)), atomString (map (LV2_ATOM__String)),
      sampleRate (rate)
{
    // The bypass entry is inverted like its port: a default of 0 is remembered as 1, so a host
    // that leaves that port at 1 changes nothing on the first run.
    for (size_t i = 0; i < portsAtLastRun.size(); ++i)
        portsAtLastRun[i] = Lv2Ports::portValue (i, Parameters::table[i].defaultValue);
    if (options != nullptr)
        setOptions (options);
}

void Lv2Instance::connectPort (uint32_t port, void* data)
{
    // The branches follow the index order in Lv2Ports: 0 and 1 are inputs, 2 and 3 outputs, and
    // parameters start at 4. An index past freeWheeling is ignored.
    if (port < Lv2Ports::firstParameter)
    {
        if (port < Lv2Ports::audioOutLeft)
            audioIn[port - Lv2Ports::audioInLeft] = static_cast<const float*> (data);
        else
            audioOut[port - Lv2Ports::audioOutLeft] = static_cast<float*> (data);
    }
    else if (port < Lv2Ports::latency)
        controls[port - Lv2Ports::firstParameter] = static_cast<const float*> (data);
    else if (port == Lv2Ports::latency)
        latencyOut = static_cast<float*> (data);
    else if (port == Lv2Ports::freeWheeling)
        freeWheelingIn = static_cast<const float*> (data);
}

void Lv2Instance::activate()
{
    client.activate (sampleRate, blockLength);
}

void Lv2Instance::applyControlPorts() noexcept
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i] == nullptr)
            continue;

        // If the port still reads 0.3 after a restored state set 0.7, it equals the remembered 0.3
        // and 0.7 stands.
        const float value = *controls[i];
        const bool changed = ! (value == portsAtLastRun[i]);
        portsAtLastRun[i] = value;
        if (changed)
            client.setValueFromHost ((int) i, Lv2Ports::realValue (i, value));
    }

    if (freeWheelingIn != nullptr && ! (*freeWheelingIn == freeWheelingAtLastRun))
    {
        freeWheelingAtLastRun = *freeWheelingIn;
        client.getProcessor().setNonRealtime (freeWheelingAtLastRun >= 0.5f);
    }
}

void Lv2Instance::run (uint32_t numFrames) noexcept
{
    // Controls go first so that the client has them before this block; they are applied even when
    // an unconnected audio port means no audio is processed.
    applyControlPorts();

    if (audioIn[0] != nullptr && audioIn[1] != nullptr && audioOut[0] != nullptr && audioOut[1] != nullptr)
        client.process (audioIn.data(), audioOut.data(), 2, (int) numFrames);

    if (latencyOut != nullptr)
        *latencyOut = 0.0f;
}

uint32_t Lv2Instance::setOptions (const LV2_Options_Option* options)
{
    // A rejected option leaves value untouched, so a length that was not given in the right form
    // stays 0.
    const auto intValue = [this] (const LV2_Options_Option& option, int& value)
    {
        if (option.type != atomInt || option.size != sizeof (int32_t) || option.value == nullptr)
            return false;
        value = *static_cast<const int32_t*> (option.value);
        return true;
    };

    // Without urid:map these are all 0 and match nothing, since a key of 0 ends the list.
    const auto nominal = map (LV2_BUF_SIZE__nominalBlockLength), maximum = map (LV2_BUF_SIZE__maxBlockLength);
    const auto rate = map (LV2_PARAMETERS__sampleRate);

    int nominalLength = 0, maximumLength = 0;
    double newRate = sampleRate;
    uint32_t result = LV2_OPTIONS_SUCCESS;

    for (auto* option = options; option->key != 0; ++option)
    {
        if (option->key == nominal)
            result |= intValue (*option, nominalLength) ? 0u : (uint32_t) LV2_OPTIONS_ERR_BAD_VALUE;
        else if (option->key == maximum)
            result |= intValue (*option, maximumLength) ? 0u : (uint32_t) LV2_OPTIONS_ERR_BAD_VALUE;
        else if (option->key == rate && option->type == atomFloat && option->size == sizeof (float))
            newRate = *static_cast<const float*> (option->value);
        else if (option->key == rate && option->type == atomDouble && option->size == sizeof (double))
            newRate = *static_cast<const double*> (option->value);
    }

    // The longest block the host announces: its maximum, else its usual length.
    const int newLength = maximumLength > 0 ? maximumLength : nominalLength;
    // With a maximum of 1024 and a nominal length of 256, newLength is 1024. Announcing the
    // settings already in force does not disturb the client.
    const bool changed = (newLength > 0 && newLength != blockLength) || newRate != sampleRate;
    if (newLength > 0)
        blockLength = newLength;
    if (newRate > 0.0)
        sampleRate = newRate;
    if (changed)
        client.changeSettings (sampleRate, blockLength);

    return result;
}
