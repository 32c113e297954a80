# The portable Linux build for 64-bit ARM (scripts/build-portable.sh --arch arm64): the same
# build as cmake/linux-portable.cmake, cross-compiled in the same Debian 11 root. JUCE's build
# tools (juceaide) are the root's own, native ones.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/linux-portable-arm64.cmake -DKRUMB_STATIC_PREFIX=<prefix> ...
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/linux-portable.cmake)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
# GCC contracts a multiply and an add into one fused instruction by default where the instruction
# set has one, as 64-bit ARM's has, and x86-64's baseline has not: a fused multiply-add rounds
# once, and the sound would differ from the x86-64 build's in the last bits. No file of this
# build contracts (JUCE's NEON code included).
string(APPEND CMAKE_C_FLAGS_INIT " -ffp-contract=off")
string(APPEND CMAKE_CXX_FLAGS_INIT " -ffp-contract=off")
