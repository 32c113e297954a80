#pragma once

#include <ostream>

// The console window krumb-render writes to, as Windows users meet it.
class WindowsConsole
{
public:
    // Output in UTF-8, as the renderer writes it, so file names in any script show as typed; the
    // console's code page is restored when the renderer ends, for the programs run after it.
    WindowsConsole();
    ~WindowsConsole();

    // Started by a double-click in Explorer, the renderer has a console window of its own,
    // which closes the moment it ends. Then it says what it is and waits for a key.
    static bool isOwnWindow();
    static void introduceAndWait (std::ostream& out);

private:
    unsigned int previousCodePage;
};
