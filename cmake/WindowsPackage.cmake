# SPDX-License-Identifier: MIT
# The Windows programs carry their manifest, and go into one zip that unpacks anywhere and
# runs from there: the two programs, the DLLs and plugins they load (not the tests'), Qt's
# German texts, the licences with Qt's notice, and a README. Two builds of one source give
# the same zip: its files are in a fixed order with the source's time.
set(windows ${PROJECT_SOURCE_DIR}/resources/windows)
# Each program's resources: its manifest, the editor's icon and a version whose product,
# version and copyright come from the project() line and the licence.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" COMPANY "${COPYRIGHT}")
string(REPLACE "." "," VERSION_COMMAS "${PROJECT_VERSION}")
set(MANIFEST ${windows}/tavrel.manifest)
set(ICON ${windows}/tavrel-editor.ico)
foreach(program tavrel-editor tavrel-cli)
    set(PROGRAM ${program})
    if(program STREQUAL "tavrel-editor")
        set(DESCRIPTION "Tavrel Editor")
    else()
        set(DESCRIPTION "Tavrel Editor command line")
    endif()
    configure_file(${windows}/tavrel.rc.in ${PROJECT_BINARY_DIR}/${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/${program}.rc)
    set_source_files_properties(${PROJECT_BINARY_DIR}/${program}.rc PROPERTIES
                                OBJECT_DEPENDS "${MANIFEST};${ICON}")
endforeach()
# The window opens no console beside it. Our Qt has no WinMain of its own (its build leaves
# it out): mingw's runtime calls main.
target_link_options(tavrel-editor PRIVATE -mwindows)

# Text files as Windows's own editors expect them: CRLF line ends and a .txt name.
set(texts ${PROJECT_BINARY_DIR}/windows-texts)
function(windows_text source name)
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${texts}/${name} "${text}")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
file(READ ${windows}/qt-notice.txt qt_notice)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/LICENSE CONTENT
     "Tavrel Editor\n-------------\n${licence}${qt_notice}")
windows_text(${PROJECT_BINARY_DIR}/LICENSE LICENSE.txt)
windows_text(${windows}/README.txt README.txt)
windows_text(/usr/share/common-licenses/LGPL-3 LGPL-3.txt)
windows_text(/usr/share/common-licenses/GPL-3 GPL-3.txt)

install(TARGETS tavrel-editor tavrel-cli RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${TAVREL_WINDOWS_DLLS} ${windows}/qt.conf ${texts}/README.txt ${texts}/LICENSE.txt
        DESTINATION . COMPONENT windows)
install(FILES ${qt_root}/plugins/platforms/qwindows.dll DESTINATION platforms COMPONENT windows)
install(FILES ${qt_root}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles
        COMPONENT windows)
install(FILES ${TAVREL_QT_GERMAN} DESTINATION translations COMPONENT windows)
install(FILES ${texts}/LGPL-3.txt ${texts}/GPL-3.txt DESTINATION licences COMPONENT windows)
# The source's time (SOURCE_DATE_EPOCH, else the last commit's) stands for every time the
# package records.
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE TAVREL_SOURCE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
if(TAVREL_SOURCE_EPOCH STREQUAL "")
    set(TAVREL_SOURCE_EPOCH 0)
endif()
# Without their debug sections (libstdc++ alone carries 19 MB of them). strip writes a new
# time into each program's header, the source's where SOURCE_DATE_EPOCH says it, so that
# the zip stays reproducible.
install(CODE "
    if(\"\$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")
        set(ENV{SOURCE_DATE_EPOCH} ${TAVREL_SOURCE_EPOCH})
    endif()
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\"
                               \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND ${CMAKE_STRIP} --strip-debug \${binary} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()" COMPONENT windows)

configure_file(${PROJECT_SOURCE_DIR}/cmake/ZipTimes.cmake ${PROJECT_BINARY_DIR}/ZipTimes.cmake @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZipCheck.cmake ${PROJECT_BINARY_DIR}/ZipCheck.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/ZipTimes.cmake ${PROJECT_BINARY_DIR}/ZipCheck.cmake)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tavrel-editor-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};windows;/")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_ARCHIVE_THREADS 1)
include(CPack)
