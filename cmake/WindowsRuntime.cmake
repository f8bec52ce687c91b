# SPDX-License-Identifier: MIT
# A Windows build's programs and tests in one folder with the DLLs and Qt plugins they load,
# so that they run from there (under wine here, or unpacked anywhere on Windows) with no
# PATH set: Qt's DLLs, its windows and offscreen platform plugins and its windowsvista style,
# the compiler's runtime DLLs, and Qt's German texts with the qt.conf that points Qt to them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core} DIRECTORY)
get_filename_component(qt_root ${qt_bin} DIRECTORY)
set(TAVREL_WINDOWS_DLLS ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND TAVREL_WINDOWS_DLLS ${found})
endforeach()
set(TAVREL_WINDOWS_PLUGINS
    platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll)
file(COPY ${TAVREL_WINDOWS_DLLS} ${qt_bin}/Qt6Test.dll DESTINATION ${PROJECT_BINARY_DIR})
foreach(plugin IN LISTS TAVREL_WINDOWS_PLUGINS)
    get_filename_component(kind ${plugin} DIRECTORY)
    file(COPY ${qt_root}/plugins/${plugin} DESTINATION ${PROJECT_BINARY_DIR}/${kind})
endforeach()

# Qt's own texts are the same for every build of this Qt version: the build machine's serve.
find_file(TAVREL_QT_GERMAN qtbase_de.qm PATHS ${QT_HOST_PATH}/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${TAVREL_QT_GERMAN} DESTINATION ${PROJECT_BINARY_DIR}/translations)
file(COPY ${PROJECT_SOURCE_DIR}/resources/windows/qt.conf DESTINATION ${PROJECT_BINARY_DIR})
