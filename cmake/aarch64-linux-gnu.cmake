# Cross-compiling for 64-bit ARM Linux in the portable build's Debian 11 root: Debian's
# g++-aarch64-linux-gnu, and the arm64 libraries installed beside the root's own (multiarch,
# /usr/lib/aarch64-linux-gnu). Also what scripts/portable-deps.sh builds the static libraries with.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_STRIP aarch64-linux-gnu-strip CACHE FILEPATH "")
# pkg-config reads the arm64 libraries' .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Its libraries are the system's: pkg-config names no -L for them, so that CMake finds a static
# library put before them (cmake/linux-portable.cmake) as it does in the native build.
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH} /usr/lib/aarch64-linux-gnu:/lib/aarch64-linux-gnu:/usr/lib:/lib)
