# SPDX-License-Identifier: MIT
# What the design leaves out on purpose, checked over the sources. Run as
#   cmake -DSOURCE_DIR=... -DFIELD_NUMBERS=<program printing the table's numbers> -P this
# Fails with every breach listed.
# The policies of the project's own version: above all, a recursive glob follows no link to
# a folder (a wine prefix in a build folder links to the whole file system).
cmake_minimum_required(VERSION 3.25)
set(failures "")

function(sources_of out)
    set(files "")
    foreach(folder ${ARGN})
        file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Appends "file:line: what" for every line of files matching regex.
function(forbid what regex)
    set(found "")
    foreach(path ${ARGN})
        file(STRINGS ${path} lines)
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(line MATCHES "${regex}")
                file(RELATIVE_PATH relative ${SOURCE_DIR} ${path})
                string(APPEND found "  ${relative}:${number}: ${what}\n")
            endif()
        endforeach()
    endforeach()
    set(failures "${failures}${found}" PARENT_SCOPE)
endfunction()

# 1. No widget below the window: the snapshot, the CLI and the platform (its widgets/
#    folder aside) build with Qt Core alone.
sources_of(core snapshot cli platform)
list(FILTER core EXCLUDE REGEX "/platform/widgets/")
forbid("a widget header outside editor/ and platform/widgets/"
       "#include <Q(Widget|Application|Dialog|MessageBox|LineEdit|Label|MainWindow|Menu|MenuBar|Action|FileDialog|ScrollArea|Frame|Layout|HBoxLayout|VBoxLayout|Screen|Gui|Widgets|Font|Palette|Icon)[>/]"
       ${core})
foreach(folder snapshot cli platform)
    file(READ ${SOURCE_DIR}/${folder}/CMakeLists.txt cmake_text)
    if(cmake_text MATCHES "Qt6::(Widgets|Gui)")
        string(APPEND failures "  ${folder}/CMakeLists.txt: links Qt Widgets or Gui\n")
    endif()
endforeach()

# 2. Positions, maxima and the snapshot's length live in the field table only.
execute_process(COMMAND ${FIELD_NUMBERS} OUTPUT_VARIABLE numbers RESULT_VARIABLE printed)
if(NOT printed EQUAL 0)
    message(FATAL_ERROR "${FIELD_NUMBERS} failed: ${printed}")
endif()
string(REGEX REPLACE "\n$" "" numbers "${numbers}")
string(REPLACE "\n" "|" numbers "${numbers}")
sources_of(code platform snapshot editor cli bench)
list(FILTER code EXCLUDE REGEX "/snapshot/FieldTable\\.cpp$")
forbid("a field's position or maximum, or the snapshot's length, outside the field table"
       "(^|[^0-9A-Za-z_.])(${numbers})($|[^0-9A-Za-z_.])" ${code})

# 3. Files are reached through FileAccess only (DiskFiles and its helpers are that access;
#    the standard streams are no files).
sources_of(users snapshot editor cli)
forbid("file access past FileAccess"
       "QSaveFile|QTemporaryFile|QFile::(open|exists|remove|rename|copy|resize)|QFile [A-Za-z_]+[({]|fopen|fstream|[^A-Za-z_:]::open\\("
       ${users})

# 4. Every source and build file opens with its licence line, as written: clang-format,
#    run over a CMake file by mistake, mangles it into "#SPDX - License - Identifier : MIT".
file(GLOB_RECURSE licensed RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/*.cmake)
list(FILTER licensed EXCLUDE REGEX "^(build|\\.git|debian/)")
foreach(relative ${licensed})
    file(STRINGS ${SOURCE_DIR}/${relative} first LIMIT_COUNT 1)
    if(relative MATCHES "\\.(cpp|h)$")
        set(expected "// SPDX-License-Identifier: MIT")
    else()
        set(expected "# SPDX-License-Identifier: MIT")
    endif()
    if(NOT first STREQUAL expected)
        string(APPEND failures "  ${relative}:1: not its licence line: ${first}\n")
    endif()
endforeach()

# 5. Only SnapshotWatcher watches files behind FileAccess' back, and it opens nothing.
sources_of(watchers snapshot editor cli platform)
list(FILTER watchers EXCLUDE REGEX "/editor/SnapshotWatcher\\.(cpp|h)$")
forbid("a file watched outside SnapshotWatcher" "QFileSystemWatcher" ${watchers})

# 6. The programs claim no protection their objects lack: the linker is never forced to
#    mark them for indirect-branch tracking or shadow stacks.
forbid("the linker forced to claim control-flow protection" "z,ibt|z,shstk|-z ibt|-z shstk"
       ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake/Hardening.cmake ${SOURCE_DIR}/debian/rules)

if(failures)
    message(FATAL_ERROR "The design's invariants are broken:\n${failures}")
endif()
message(STATUS "invariants hold")
