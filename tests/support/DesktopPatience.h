#pragma once

// How long a desktop test waits for what it waits for (a window mapped, the keyboard handed over,
// a key delivered, a picture on the screen): long enough for any step on a loaded machine, so that
// only a broken build waits it out. The wait ends as soon as the event comes.
constexpr int desktopPatienceMs = 30000;
