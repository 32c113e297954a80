#pragma once

// <windows.h> for the tools and tests, without its min and max macros and its rarely used parts.
// MinGW's C++ headers may have asked for the same already.
#ifndef NOMINMAX
 #define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
