/*
 * Runs the embedded editor for CLAP's gui, timer and descriptor callbacks. create only prepares
 * the session, setParent builds the editor in the host's window, and destroy undoes both. A size
 * the host sets between the two is held and applied once the editor exists. On Linux and BSD the
 * host also calls back for the timer and for readable descriptors, and both paths end in JUCE's
 * message loop. The tables at the end check the thread, then forward to the ClapGui that the
 * ClapPlugin holds.
 */
#include "ClapGui.h"
#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include "editor/EditorScale.h"

#include <algorithm>
#include <cstring>

namespace
{
   #if JUCE_WINDOWS
    constexpr const char* windowApi = CLAP_WINDOW_API_WIN32;
   #else
    constexpr const char* windowApi = CLAP_WINDOW_API_X11;
   #endif

    // The host's timer runs whatever JUCE's descriptors did not announce, 30 times a second.
    constexpr uint32_t dispatchPeriodMs = 33;

    ClapGui& guiOf (const clap_plugin_t* p) { return ClapPlugin::of (p).getGui(); }
    bool onMainThread (const clap_plugin_t* p) { return ClapPlugin::of (p).isMainThread(); }
}

ClapGui::ClapGui (ClapPlugin& p)
    : plugin (p),
      hostGui (p.hostExtension<clap_host_gui_t> (CLAP_EXT_GUI)),
      hostTimers (p.hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT)),
      hostDescriptors (p.hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT)),
      messageLoop (p.getMessageLoop())
{
}

ClapGui::~ClapGui() { destroy(); }

// On Linux the host's main thread runs JUCE's messages while the editor is open.
bool ClapGui::hostRunsMessages() const
{
   #if JUCE_LINUX || JUCE_BSD
    return hostTimers != nullptr && hostDescriptors != nullptr;
   #else
    return true;
   #endif
}

// The answer does not depend on the host's services: Qtractor asks once, from a scanning host that
// offers none, and never offers an editor to a plug-in that said no there. A host that cannot run
// JUCE's messages is refused at create instead.
bool ClapGui::isApiSupported (const char* api, bool isFloating) const
{
    return api != nullptr && std::strcmp (api, windowApi) == 0 && ! isFloating;
}

bool ClapGui::create (const char* api, bool isFloating)
{
    // A second create without a destroy in between is refused, so the timer and descriptors are
    // not registered twice.
    if (created || ! isApiSupported (api, isFloating) || ! hostRunsMessages())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    hostDriven.emplace (messageLoop, [this] { watchDescriptors(); });
    clap_id id = 0;
    // A refused timer leaves the optional empty and create still succeeds; destroy then has no
    // timer to unregister.
    if (hostTimers->register_timer (plugin.getHost(), dispatchPeriodMs, &id))
        timer = id;
    watchDescriptors();
   #endif
    created = true;
    return true;
}

void ClapGui::destroy()
{
    // The destructor comes here too, perhaps after the host's own destroy. The flag makes the
    // second call do nothing, and keeps the host pointers below unused when create never
    // succeeded.
    if (! created)
        return;

    // The editor goes first, while the host still drives the message loop. The registrations
    // follow, and the scope that create opened ahead of them closes after them.
    editor.reset();
    if (timer)
        hostTimers->unregister_timer (plugin.getHost(), *timer);
    timer.reset();
    for (const auto fd : descriptors)
        hostDescriptors->unregister_fd (plugin.getHost(), fd);
    descriptors.clear();
    hostDriven.reset();
    sizeBeforeParent.reset();
    created = false;
}

// The host watches exactly JUCE's descriptors, for reading.
void ClapGui::watchDescriptors()
{
    const auto wanted = messageLoop.getDescriptors();
    const auto* host = plugin.getHost();

    // erase returns the next element, so the iterator is advanced only when nothing is erased.
    // With 5 and 7 watched and 7 and 9 wanted, 5 is unregistered here, 7 stays, and the loop below
    // adds 9.
    for (auto it = descriptors.begin(); it != descriptors.end();)
    {
        if (std::find (wanted.begin(), wanted.end(), *it) == wanted.end())
        {
            hostDescriptors->unregister_fd (host, *it);
            it = descriptors.erase (it);
        }
        else
            ++it;
    }

    // A descriptor is recorded only if the host took it: destroy then unregisters just what was
    // registered, and a refused one is tried again on the next call.
    for (const auto fd : wanted)
        if (std::find (descriptors.begin(), descriptors.end(), fd) == descriptors.end()
            && hostDescriptors->register_fd (host, fd, CLAP_POSIX_FD_READ))
            descriptors.push_back (fd);
}

bool ClapGui::setScale (double scale)
{
   #if JUCE_WINDOWS
    // Stored even without an editor, for getSize and for the editor that setParent builds later.
    hostScale = (float) scale;
    if (editor != nullptr)
        editor->setScale (hostScale);
    return true;
   #else
    // X11 sizes are physical pixels: the desktop's own scale applies.
    juce::ignoreUnused (scale);
    return false;
   #endif
}

bool ClapGui::getSize (uint32_t& width, uint32_t& height) const
{
    if (! created)
        return false;

    if (editor != nullptr)
    {
        width = (uint32_t) editor->getWidth();
        height = (uint32_t) editor->getHeight();
        return true;
    }

    // Before its window exists: the size it will open at, the stored scale's.
    if (sizeBeforeParent)
    {
        width = (uint32_t) sizeBeforeParent->first;
        height = (uint32_t) sizeBeforeParent->second;
        return true;
    }
    // The stored scale gives a logical size, which the host's and the display's scales turn into
    // pixels. A logical width of 800 with a host scale of 1.5 and a display scale of 1 gives 1200.
    const auto scale = plugin.getInstance().getProcessor().uiScale.load();
    const auto physical = (double) hostScale * juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale;
    width = (uint32_t) juce::roundToInt (EditorScale::windowWidth (scale) * physical);
    height = (uint32_t) juce::roundToInt (EditorScale::windowHeight (scale) * physical);
    return true;
}

bool ClapGui::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    // Works on signed copies, so a refused adjustment leaves the host's values as they were.
    int w = (int) width, h = (int) height;
    if (! editor->adjustSize (w, h))
        return false;
    width = (uint32_t) w;
    height = (uint32_t) h;
    return true;
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    if (! created)
        return false;
    if (editor != nullptr)
        editor->setSize ((int) width, (int) height);
    else
        sizeBeforeParent = std::make_pair ((int) width, (int) height);
    return true;
}

bool ClapGui::setParent (const clap_window_t& window)
{
    // One editor per create: a second parent is refused until destroy has run. The window's api is
    // checked before its handle is read, since it says which union member is valid.
    if (! created || editor != nullptr || window.api == nullptr || std::strcmp (window.api, windowApi) != 0)
        return false;

   #if JUCE_WINDOWS
    auto* parent = window.win32;
   #else
    auto* parent = (void*) (juce::pointer_sized_uint) window.x11;
   #endif
    editor = std::make_unique<EmbeddedEditor> (plugin.getInstance().getProcessor(), parent, hostScale);
    // A resize reported by the editor becomes a request to the host; without the host's gui
    // extension it is dropped.
    editor->onEditorResize = [this] (int width, int height)
    {
        if (hostGui != nullptr)
            hostGui->request_resize (plugin.getHost(), (uint32_t) width, (uint32_t) height);
    };
    // The size set before the window existed replaces the one the editor opened with.
    if (sizeBeforeParent)
        editor->setSize (sizeBeforeParent->first, sizeBeforeParent->second);
    return true;
}

void ClapGui::onTimer (clap_id id)
{
    // An empty optional equals no id, so without a registered timer nothing is dispatched.
    if (timer == id)
        messageLoop.dispatchPending();
}

bool ClapGui::setVisible (bool shouldBeVisible)
{
    if (editor == nullptr)
        return false;
    editor->setVisible (shouldBeVisible);
    return true;
}

void ClapGui::onDescriptor (int fd)
{
    if (std::find (descriptors.begin(), descriptors.end(), fd) != descriptors.end())
        messageLoop.dispatchDescriptor (fd);
}

// Every call on the host's main thread; anything else is refused.
const clap_plugin_gui_t ClapExtensions::gui {
    [] (const clap_plugin_t* p, const char* api, bool isFloating) { return onMainThread (p) && guiOf (p).isApiSupported (api, isFloating); },
    [] (const clap_plugin_t* p, const char** api, bool* isFloating)
    {
        *api = windowApi;
        *isFloating = false;
        return onMainThread (p);
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating) { return onMainThread (p) && guiOf (p).create (api, isFloating); },
    [] (const clap_plugin_t* p)
    {
        if (onMainThread (p))
            guiOf (p).destroy();
    },
    [] (const clap_plugin_t* p, double scale) { return onMainThread (p) && guiOf (p).setScale (scale); },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return onMainThread (p) && guiOf (p).getSize (*width, *height); },
    [] (const clap_plugin_t* p) { return onMainThread (p); },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        *hints = { true, true, true, (uint32_t) EditorScale::canvasWidth, (uint32_t) EditorScale::canvasHeight };
        // The hints above mean resizable in both directions, with the canvas's aspect ratio
        // preserved.
        return onMainThread (p);
    },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return onMainThread (p) && guiOf (p).adjustSize (*width, *height); },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) { return onMainThread (p) && guiOf (p).setSize (width, height); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { return onMainThread (p) && window != nullptr && guiOf (p).setParent (*window); },
    [] (const clap_plugin_t*, const clap_window_t*) { return false; },
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) { return onMainThread (p) && guiOf (p).setVisible (true); },
    [] (const clap_plugin_t* p) { return onMainThread (p) && guiOf (p).setVisible (false); },
};

const clap_plugin_timer_support_t ClapExtensions::timerSupport {
    [] (const clap_plugin_t* p, clap_id id)
    {
        if (onMainThread (p))
            guiOf (p).onTimer (id);
    },
};

const clap_plugin_posix_fd_support_t ClapExtensions::posixFdSupport {
    [] (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags)
    {
        // flags is a bit set, so the read bit is tested by mask; a call without it is ignored.
        if (onMainThread (p) && (flags & CLAP_POSIX_FD_READ) != 0)
            guiOf (p).onDescriptor (fd);
    },
};
