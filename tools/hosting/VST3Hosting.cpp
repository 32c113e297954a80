// JUCE's VST3 hosting, compiled on its own for the project's host programs and host-level tests.
// The plug-in's shared-code library is built without hosting (a plug-in carries no host), so the
// framework's VST3PluginFormat is compiled here, with the same set-up its module file gives it.

#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_SCOPED_THREAD_DPI_AWARENESS_SETTER 1
#define JUCE_GRAPHICS_INCLUDE_COREGRAPHICS_HELPERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <sys/utsname.h>
 #undef KeyPress
#endif

namespace juce
{
    // Defined by the module file for the hosting code that follows it; the same definition here.
    template <typename Callback>
    void callOnMessageThread (Callback&& callback)
    {
        if (MessageManager::getInstance()->existsAndIsLockedByCurrentThread())
        {
            callback();
            return;
        }

        WaitableEvent completionEvent;

        MessageManager::callAsync ([&callback, &completionEvent]
                                   {
                                       callback();
                                       completionEvent.signal();
                                   });

        completionEvent.wait();
    }
}

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3PluginFormat.cpp>

#include "VST3Hosting.h"

namespace
{
    // JUCE's editor window keeps its plug-in view private. An explicit instantiation may name a
    // private member, and this one hands out a pointer to the view member for giveViewSize.
    using ViewMember = juce::VSTComSmartPtr<Steinberg::IPlugView> juce::VST3PluginWindow::*;
    ViewMember hostedView = nullptr;

    template <ViewMember member>
    struct HostedViewAccess
    {
        static inline const bool taken = (hostedView = member, true);
    };

    template struct HostedViewAccess<&juce::VST3PluginWindow::view>;
}

bool VST3Hosting::giveViewSize (juce::AudioProcessorEditor& editor, int width, int height)
{
    auto* window = dynamic_cast<juce::VST3PluginWindow*> (&editor);
    auto* peer = editor.getTopLevelComponent()->getPeer();
    if (window == nullptr || hostedView == nullptr || peer == nullptr)
        return false;

    // The window's answer to a view that asks for a size (its IPlugFrame::resizeView, a private
    // base, which a C-style cast reaches): it takes the size and passes it to the view's onSize.
    const auto scale = peer->getPlatformScaleFactor();
    Steinberg::ViewRect size { 0, 0, juce::roundToInt (width * scale), juce::roundToInt (height * scale) };
    auto* frame = (Steinberg::IPlugFrame*) window;
    return frame->resizeView ((window->*hostedView).get(), &size) == Steinberg::kResultTrue;
}
