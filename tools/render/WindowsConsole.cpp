#include "render/WindowsConsole.h"
#include "process/WindowsApi.h"

#include <conio.h>

WindowsConsole::WindowsConsole() : previousCodePage (GetConsoleOutputCP())
{
    SetConsoleOutputCP (CP_UTF8);
}

WindowsConsole::~WindowsConsole()
{
    if (previousCodePage != 0)
        SetConsoleOutputCP (previousCodePage);
}

bool WindowsConsole::isOwnWindow()
{
    // A console that cmd (or PowerShell) shares lists their process too; a program started by
    // another with its output in a pipe may have a console of its own, hidden, and no keyboard.
    DWORD processes[2] {}, mode = 0;
    return GetConsoleProcessList (processes, 2) == 1 && GetConsoleMode (GetStdHandle (STD_INPUT_HANDLE), &mode)
        && GetConsoleMode (GetStdHandle (STD_OUTPUT_HANDLE), &mode);
}

void WindowsConsole::introduceAndWait (std::ostream& out)
{
    out << "krumb-render renders audio files through the Krumb plug-in. It is a command-line program:\n"
           "open a command prompt (cmd) or PowerShell and type, for example,\n"
           "\n"
           "    krumb-render \"take 1.wav\" \"take 1 glitched.wav\" --preset \"Machine Jam\"\n"
           "\n"
           "krumb-render /? lists everything it can do.\n"
           "\n"
           "Press any key to close this window.\n";
    out.flush();
    _getch();
}
