#include "host/PendingOutput.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
    // The signal handler may only touch plain memory: the path lives in a fixed buffer.
    char pendingPath[4096] = {};
    volatile std::sig_atomic_t hasPendingPath = 0;

    void setPendingPath (const juce::File& file)
    {
        hasPendingPath = 0;
        const auto path = file.getFullPathName().toStdString();

        if (path.size() < sizeof (pendingPath))
        {
            std::memcpy (pendingPath, path.c_str(), path.size() + 1);
            hasPendingPath = 1;
        }
    }

    void removePendingAndExit (int signalNumber)
    {
        if (hasPendingPath != 0)
            ::unlink (pendingPath);

        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }
}

PendingOutput::PendingOutput (const juce::File& target)
    : temporary (target, juce::TemporaryFile::useHiddenFile)
{
    setPendingPath (temporary.getFile());
}

PendingOutput::~PendingOutput()
{
    hasPendingPath = 0;
}

bool PendingOutput::commit()
{
    hasPendingPath = 0;
    return temporary.overwriteTargetFileWithTemporary();
}

void PendingOutput::removeOnInterrupt()
{
    std::signal (SIGINT, removePendingAndExit);
    std::signal (SIGTERM, removePendingAndExit);
}
