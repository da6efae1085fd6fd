# Cross build for the handheld: ARM926EJ-S, ARMv5TE, soft-float EABI (Debian
# armel). The armel libraries come from Debian packages unpacked into
# KESTREL_ARM_SYSROOT by scripts/arm_sysroot.sh; the C library and libstdc++
# are the cross compiler's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

if(NOT KESTREL_ARM_SYSROOT)
  set(KESTREL_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm/sysroot")
endif()
get_filename_component(KESTREL_ARM_SYSROOT "${KESTREL_ARM_SYSROOT}" ABSOLUTE)
set(KESTREL_ARM_SYSROOT "${KESTREL_ARM_SYSROOT}" CACHE PATH "unpacked armel libraries")
set(arm_libdir "${KESTREL_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi")

set(CMAKE_C_FLAGS_INIT "-mcpu=arm926ej-s -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm926ej-s -mfloat-abi=soft")
# The libraries' own dependencies (X11, PulseAudio behind SDL) live on the
# handheld, not in the unpacked tree.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${arm_libdir} -Wl,-rpath-link,${arm_libdir} -Wl,-rpath-link,${KESTREL_ARM_SYSROOT}/lib/arm-linux-gnueabi -Wl,--allow-shlib-undefined")

set(CMAKE_FIND_ROOT_PATH "${KESTREL_ARM_SYSROOT}" /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${arm_libdir}/pkgconfig:${KESTREL_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KESTREL_ARM_SYSROOT}")

# Tests and test discovery run under user-mode emulation of the same core.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926 -L /usr/arm-linux-gnueabi
    -E LD_LIBRARY_PATH=${arm_libdir}:${arm_libdir}/pulseaudio:${KESTREL_ARM_SYSROOT}/lib/arm-linux-gnueabi -E KESTREL_EMULATED=1)
