#pragma once

#include "Lv2Ports.h"
#include "client/ClientInstance.h"
#include "client/HostMessageLoop.h"

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>

// One instance of the LV2 plug-in: the host's ports and features around a ClientInstance. The
// handle an LV2 host holds (and hands the UI through instance access) points to one of these.
class Lv2Instance
{
public:
    static Lv2Instance* create (double sampleRate, const LV2_Feature* const* features);

    ClientInstance& getClient() { return client; }

    void connectPort (uint32_t port, void* data);
    void activate();
    void run (uint32_t numFrames) noexcept;

    LV2_State_Status save (LV2_State_Store_Function, LV2_State_Handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function, LV2_State_Handle);

    uint32_t setOptions (const LV2_Options_Option*);

private:
    Lv2Instance (double sampleRate, const LV2_URID_Map*, const LV2_Options_Option*);

    // 0 without the host's urid:map: then there is no state and no option to read.
    LV2_URID map (const char* uri) const { return uridMap != nullptr ? uridMap->map (uridMap->handle, uri) : 0; }
    void applyControlPorts() noexcept;

    // JUCE's message thread for the module, made before the first processor and gone after the last.
    juce::SharedResourcePointer<HostMessageLoop> messageLoop;
    ClientInstance client;
    const LV2_URID_Map* const uridMap;
    const LV2_URID atomInt, atomFloat, atomDouble, atomChunk, atomString;

    double sampleRate;
    int blockLength = 0; // the host's announced block length, 0 until it announces one

    std::array<const float*, 2> audioIn {};
    std::array<float*, 2> audioOut {};
    std::array<const float*, Parameters::count> controls {};
    float* latencyOut = nullptr;
    const float* freeWheelingIn = nullptr;

    // Each control port's value at the previous run (its default before the first): only a port
    // that changed since is applied. So a value the editor or a restored state set stands until
    // the host moves the port, and a port the host set before the first run applies.
    std::array<float, Parameters::count> portsAtLastRun;
    float freeWheelingAtLastRun = 0.0f;
};
