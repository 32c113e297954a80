#include "render/WindowsConsole.h"
#include "common/TerminalText.h"
#include "process/WindowsApi.h"

#include <conio.h>

#include <iostream>
#include <streambuf>
#include <string>

// UTF-8 text in, and out to one of the process's standard handles: through WriteConsoleW to a
// console (which shows bytes written to it in its code page, and Wine's console even in UTF-8
// mangles them), as bytes to anything else. A character cut between two writes waits for its end.
class WindowsConsole::Stream : public std::streambuf
{
public:
    Stream (DWORD which, std::ostream& s) : handle (GetStdHandle (which)), stream (s), previous (s.rdbuf (this))
    {
        DWORD mode = 0;
        isConsole = GetConsoleMode (handle, &mode) != 0;
    }

    ~Stream() override
    {
        sync();
        stream.rdbuf (previous);
    }

    bool isConsole = false;

protected:
    int_type overflow (int_type c) override
    {
        if (c != traits_type::eof())
        {
            pending.push_back ((char) c);
            if (c == '\n')
                sync();
        }
        return traits_type::not_eof (c);
    }

    std::streamsize xsputn (const char* text, std::streamsize count) override
    {
        pending.append (text, (size_t) count);
        if (pending.find ('\n') != std::string::npos)
            sync();
        return count;
    }

    int sync() override
    {
        const auto complete = completeLength();
        if (complete == 0)
            return 0;

        bool written = true;
        if (isConsole)
        {
            const auto wide = juce::String::fromUTF8 (pending.data(), (int) complete);
            const auto* units = wide.toWideCharPointer();
            DWORD done = 0;
            written = WriteConsoleW (handle, units, (DWORD) wcslen (units), &done, nullptr) != 0;
        }
        else
        {
            DWORD done = 0;
            written = WriteFile (handle, pending.data(), (DWORD) complete, &done, nullptr) != 0;
        }
        pending.erase (0, complete);
        return written ? 0 : -1;
    }

private:
    // The bytes up to the last whole UTF-8 character.
    size_t completeLength() const
    {
        size_t start = pending.size();
        for (int back = 0; back < 4 && start > 0; ++back)
        {
            const auto byte = (unsigned char) pending[--start];
            if ((byte & 0xC0) != 0x80)
            {
                const size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return start + length <= pending.size() ? pending.size() : start;
            }
        }
        return pending.size();
    }

    HANDLE handle;
    std::ostream& stream;
    std::streambuf* previous;
    std::string pending;
};

WindowsConsole::WindowsConsole()
    : output (std::make_unique<Stream> (STD_OUTPUT_HANDLE, std::cout)),
      errors (std::make_unique<Stream> (STD_ERROR_HANDLE, std::cerr))
{
}

WindowsConsole::~WindowsConsole() = default;

bool WindowsConsole::outputIsConsole() const { return output->isConsole; }
bool WindowsConsole::errorsAreConsole() const { return errors->isConsole; }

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
    out << TerminalText::wrapped ("krumb-render renders audio files through the Krumb plug-in. It is a command-line program: "
                                  "open a command prompt (cmd) or PowerShell and type, for example,\n"
                                  "\n"
                                  "    krumb-render \"take 1.wav\" \"take 1 glitched.wav\" --preset \"Machine Jam\"\n"
                                  "\n"
                                  "krumb-render /? lists everything it can do.\n"
                                  "\n"
                                  "Press any key to close this window.\n");
    out.flush();
    _getch();
}
