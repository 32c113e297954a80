#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the user did in the editor, on its way to the host: the message thread adds, and the
// plug-in's process or flush (never both at once) takes, lock- and allocation-free. It holds far
// more changes than a hand makes between two blocks or flushes; beyond that they are dropped.
class EditorChangeQueue
{
public:
    struct Change
    {
        enum Kind { gestureBegan, valueChanged, gestureEnded } kind = valueChanged;
        int index = 0;
        float value = 0.0f;
    };

    bool add (const Change& change)
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;
        changes[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = change;
        return true;
    }

    template <typename Take>
    void takeAll (Take&& take)
    {
        fifo.read (fifo.getNumReady()).forEach ([&] (int index) { take (changes[(size_t) index]); });
    }

private:
    static constexpr int capacity = 512;
    juce::AbstractFifo fifo { capacity };
    std::array<Change, capacity> changes {};
};
