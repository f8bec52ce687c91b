# SPDX-License-Identifier: MIT
# The hardening distributions build with, in every build but the sanitizer and fuzzer ones:
# checked string functions where optimised, a strong stack protector, stack clash and
# control-flow protection, a position-independent program, and relocations read-only and
# bound once loaded. A Debian package build gets the same from dpkg-buildflags; the older
# dpkg of Debian 12 knows neither stack clash nor control-flow protection, so they come
# from here there too.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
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
# Every object of ours carries the control-flow markers; the startup files of Debian 12's C
# library do not, and would make the linker drop the program's mark that it has them. The
# loader still turns the protection on only where every library loaded has it too.
if(TAVREL_HAS_fcf_protection)
    check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" TAVREL_HAS_cet_mark)
    if(TAVREL_HAS_cet_mark)
        add_link_options(LINKER:-z,ibt,-z,shstk)
    endif()
endif()
