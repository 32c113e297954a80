#include "FuzzSupport.h"

#include "processor/UiScale.h"
#include "support/PostedCalls.h"

// Any bytes a host may hand back as the plug-in's state: restore them, save again, and check
// that what the plug-in then holds and writes is sound.
namespace
{
    // What a host sees of the plug-in's state.
    struct HostView
    {
        std::vector<float> values;
        juce::String presetName;
        bool presetIsFactory;
        float scale;

        bool operator== (const HostView& o) const
        {
            return values == o.values && presetName == o.presetName && presetIsFactory == o.presetIsFactory && scale == o.scale;
        }
    };

    HostView viewOf (const KrumbAudioProcessor& p)
    {
        HostView view { {}, p.getCurrentPreset().name, p.getCurrentPreset().isFactory, p.uiScale.load() };
        for (const auto* id : ParameterIds::all)
            view.values.push_back (p.apvts.getRawParameterValue (id)->load());
        return view;
    }

    juce::MemoryBlock restoreAndSave (KrumbAudioProcessor& processor, const void* data, size_t size)
    {
        processor.setStateInformation (data, (int) size);
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        runPostedCalls(); // the baseline rebuild the restore posted
        return chunk;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    KrumbAudioProcessor processor;
    const auto chunk = restoreAndSave (processor, data, size);

    requireParametersInRange (processor);
    require (processor.uiScale >= UiScale::minimum && processor.uiScale <= UiScale::maximum,
             "the scale is within the editor's limits");
    require (processor.getCurrentPreset().name.isNotEmpty(), "the preset has a name");
    // No preset files exist here, so the rebuilt baseline is the restored values.
    require (processor.matchesBaseline(), "the baseline matches after the rebuild");

    // What the plug-in writes, it reads back to the same state.
    KrumbAudioProcessor second;
    restoreAndSave (second, chunk.getData(), chunk.getSize());
    require (viewOf (second) == viewOf (processor), "a saved chunk restores the same state");
    return 0;
}
