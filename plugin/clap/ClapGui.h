#pragma once

#include "client/EmbeddedEditor.h"
#include "client/HostMessageLoop.h"

#include <clap/clap.h>

#include <memory>
#include <optional>
#include <vector>

class ClapPlugin;

// The editor in the host's window (X11 on Linux, Win32 on Windows), as CLAP's gui extension
// drives it, on the host's main thread only. On Linux JUCE's messages then run on that thread: the
// host watches JUCE's descriptors for reading (posix-fd-support) and calls a timer
// (timer-support), both registered when the editor is created and every one removed when it is
// destroyed; a host without either gets no editor, rather than one that never paints.
class ClapGui
{
public:
    explicit ClapGui (ClapPlugin&);
    ~ClapGui();

    bool isApiSupported (const char* api, bool isFloating) const;
    bool create (const char* api, bool isFloating);
    void destroy();
    bool setScale (double);
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t&);
    bool setVisible (bool shouldBeVisible); // the host's show and hide

    void onTimer (clap_id);
    void onDescriptor (int fd);

private:
    bool hostRunsMessages() const;
    void watchDescriptors();

    ClapPlugin& plugin;
    const clap_host_gui_t* const hostGui;
    const clap_host_timer_support_t* const hostTimers;
    const clap_host_posix_fd_support_t* const hostDescriptors;
    HostMessageLoop& messageLoop;

    bool created = false;
    float hostScale = 1.0f;
    std::optional<std::pair<int, int>> sizeBeforeParent;
    std::optional<HostMessageLoop::HostDrivenScope> hostDriven;
    std::optional<clap_id> timer;
    std::vector<int> descriptors;
    std::unique_ptr<EmbeddedEditor> editor;
};
