// Stands in for a DAW that has the plug-in loaded: loads a module as a host does, says "loaded"
// on standard output, and keeps it loaded until the release file appears (at most two minutes).
//   krumb-hold-module.exe MODULE RELEASE_FILE
#include "process/WindowsApi.h"

#include <shellapi.h>

#include <cstdio>

int main()
{
    int count = 0;
    auto** args = CommandLineToArgvW (GetCommandLineW(), &count);
    if (args == nullptr || count != 3)
    {
        std::fputs ("usage: krumb-hold-module.exe MODULE RELEASE_FILE\n", stderr);
        return 2;
    }

    const auto module = LoadLibraryW (args[1]);
    if (module == nullptr)
    {
        std::fprintf (stderr, "cannot load the module (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts ("loaded");
    std::fflush (stdout);

    for (int waited = 0; waited < 1200 && GetFileAttributesW (args[2]) == INVALID_FILE_ATTRIBUTES; ++waited)
        Sleep (100);

    FreeLibrary (module);
    LocalFree (args);
    return 0;
}
