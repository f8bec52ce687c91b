# SPDX-License-Identifier: MIT
# Installs the build into a fresh folder and checks that every file is where a desktop
# looks for it. Run as: cmake -DBUILD=<build dir> -DPREFIX=<folder> -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
    bin/tavrel-editor
    bin/tavrel-cli
    share/applications/org.tavrel.Editor.desktop
    share/metainfo/org.tavrel.Editor.metainfo.xml
    share/mime/packages/org.tavrel.Editor.xml
    share/bash-completion/completions/tavrel-cli
    share/zsh/site-functions/_tavrel-cli
    share/fish/vendor_completions.d/tavrel-cli.fish
    share/man/man1/tavrel-editor.1.gz
    share/man/man1/tavrel-cli.1.gz
    share/doc/tavrel-editor/copyright
    share/doc/tavrel-editor/NEWS.gz
    share/icons/hicolor/scalable/apps/tavrel-editor.svg)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tavrel-editor.png)
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
message(STATUS "every file installed in place")
