#pragma once

#include <memory>
#include <ostream>

// The console window krumb-render writes to, as Windows users meet it.
class WindowsConsole
{
public:
    // While it exists, std::cout and std::cerr write to a console window with the console's own
    // wide-character call, so that names in any script show as typed whatever the console's code
    // page; to a file or a pipe they write UTF-8, as on every other system.
    WindowsConsole();
    ~WindowsConsole();

    bool outputIsConsole() const;
    bool errorsAreConsole() const;

    // Started by a double-click in Explorer, the renderer has a console window of its own,
    // which closes the moment it ends. Then it says what it is and waits for a key.
    static bool isOwnWindow();
    static void introduceAndWait (std::ostream& out);

private:
    class Stream;
    std::unique_ptr<Stream> output, errors;
};
