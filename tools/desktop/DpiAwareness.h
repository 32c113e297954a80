#pragma once

// Makes a host tool aware of each monitor's DPI, as current DAWs are, before JUCE opens its
// first window: Windows then gives its windows real pixels, JUCE scales them by the monitor's
// DPI, and JUCE's VST3 host hands the plug-in that scale (IPlugViewContentScaleSupport).
//
// Works around JUCE 7.0.5, which does all this only for a JUCEApplication: it asks
// JUCEApplicationBase::isStandaloneApp(), which is whether createInstance is set, and leaves a
// program with its own main() unaware (Windows then stretches its 96-DPI picture; Wine draws it
// at 96 DPI). Setting createInstance, which nothing calls unless JUCEApplication's own main runs,
// lets JUCE treat the tool as the application it is. Can go with a JUCE that lets any program
// choose its DPI awareness. Does nothing but on Windows.
namespace DpiAwareness
{
    void becomePerMonitorAware();
}
