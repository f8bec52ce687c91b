# SPDX-License-Identifier: MIT
# The Windows programs carry their manifest, and go into one zip that unpacks anywhere and
# runs from there: the two programs, the DLLs and plugins they load (not the tests'), Qt's
# German texts, the licences with Qt's notice, and a README. Two builds of one source give
# the same zip: its files are in a fixed order with the source's time.
foreach(program tavrel-editor tavrel-cli)
    target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/resources/windows/tavrel.rc)
endforeach()
# The window opens no console beside it. Our Qt has no WinMain of its own (its build leaves
# it out): mingw's runtime calls main.
target_link_options(tavrel-editor PRIVATE -mwindows)

set(windows ${PROJECT_SOURCE_DIR}/resources/windows)
set(notice ${PROJECT_BINARY_DIR}/LICENSE.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
file(READ ${windows}/qt-notice.txt qt_notice)
file(CONFIGURE OUTPUT ${notice} CONTENT "Tavrel Editor\n-------------\n${licence}${qt_notice}")

install(TARGETS tavrel-editor tavrel-cli RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${TAVREL_WINDOWS_DLLS} ${windows}/qt.conf ${windows}/README.txt ${notice}
        DESTINATION . COMPONENT windows)
install(FILES ${qt_root}/plugins/platforms/qwindows.dll DESTINATION platforms COMPONENT windows)
install(FILES ${qt_root}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles
        COMPONENT windows)
install(FILES ${TAVREL_QT_GERMAN} DESTINATION translations COMPONENT windows)
install(FILES /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3
        DESTINATION licences COMPONENT windows)

execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE TAVREL_SOURCE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
if(TAVREL_SOURCE_EPOCH STREQUAL "")
    set(TAVREL_SOURCE_EPOCH 0)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZipTimes.cmake ${PROJECT_BINARY_DIR}/ZipTimes.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/ZipTimes.cmake)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tavrel-editor-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};windows;/")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_ARCHIVE_THREADS 1)
include(CPack)
