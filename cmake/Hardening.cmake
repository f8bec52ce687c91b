# SPDX-License-Identifier: MIT
# The hardening distributions build with, in every build but the sanitizer and fuzzer ones:
# checked string functions where optimised, a strong stack protector, stack clash and
# control-flow protection, a position-independent program, and relocations read-only and
# bound once loaded. A Debian package build gets the same from dpkg-buildflags; the older
# dpkg of Debian 12 knows neither stack clash nor control-flow protection, so they come
# from here there too.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "TAVREL_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
        add_compile_options(${flag})
    endif()
endforeach()
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-Wl,-z,relro -Wl,-z,now)
# The linker marks a program as having the control-flow markers only where every object it
# links has them; Debian 12's C startup files do not, so the programs make no such claim.
# Forcing the mark would claim protection that is not there.
