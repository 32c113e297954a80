#pragma once

#include <chrono>
#include <functional>
#include <thread>

// How long a desktop test waits for what it waits for (a window mapped, the keyboard handed over,
// a key delivered, a picture on the screen): long enough for any step on a loaded machine, so that
// only a broken build waits it out. The wait ends as soon as the event comes.
constexpr int desktopPatienceMs = 30000;

// For what another process shows (the X server, a program's files): looks every tenth of a second
// until `done` holds, within the patience; whether it holds.
inline bool waitWithPatience (const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (desktopPatienceMs);
    while (! done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return true;
}
