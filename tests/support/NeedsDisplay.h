#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// For a desktop test (tests/CMakeLists.txt), which CTest runs on a private X display. Run by hand
// without a display it is skipped; a test CTest runs without one (KRUMB_TEST_WITHOUT_DISPLAY) and
// that still gets here fails, for it needs the label it lacks.
#define KRUMB_NEEDS_DISPLAY()                                                                       \
    {                                                                                               \
        if (juce::SystemStats::getEnvironmentVariable ("KRUMB_TEST_WITHOUT_DISPLAY", {}).isNotEmpty()) \
            FAIL() << "needs an X display: label the test desktop (tests/CMakeLists.txt)";         \
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())                    \
            GTEST_SKIP() << "no X display: DISPLAY is not set (scripts/test.sh runs the tests under Xvfb)"; \
    }
