#pragma once

#include "processor/KrumbAudioProcessor.h"

// White-box view of the processor's engine, for the unit tests only.
struct KrumbProcessorProbe
{
    static GlitchEngine& engine (KrumbAudioProcessor& p) { return p.engine; }
};
