#pragma once

#include "processor/KrumbAudioProcessor.h"

// Shared by the libFuzzer targets. Each target's process starts JUCE and a private home folder
// once (LLVMFuzzerInitialize, in FuzzSupport.cpp), so no input can reach the real user's files.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Stops the run as a crash, so libFuzzer keeps the input, when a property does not hold.
void require (bool holds, const char* property);

// Every parameter's normalised value is a finite number within 0..1.
void requireParametersInRange (KrumbAudioProcessor& processor);
