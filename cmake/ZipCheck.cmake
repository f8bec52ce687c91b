# SPDX-License-Identifier: MIT
# Run by CPack on the zip it made: the zip is as a Windows user expects it, or the package
# step fails saying what is wrong. Each program carries an icon, its icon group, a version
# and its manifest (resource types 3, 14, 16 and 24); no program or library keeps debug
# sections; every text file ends its lines with CRLF; no file lacks an extension.
set(objdump "@CMAKE_OBJDUMP@")
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    set(dir ${CPACK_TOPLEVEL_DIRECTORY}/zip-check)
    file(REMOVE_RECURSE ${dir})
    file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${dir})
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
    foreach(file IN LISTS files)
        get_filename_component(name ${file} NAME)
        if(NOT name MATCHES "\\.")
            message(FATAL_ERROR "${zip}: ${file} has no extension")
        endif()
        if(name MATCHES "\\.(exe|dll)$")
            execute_process(COMMAND ${objdump} -h ${dir}/${file} OUTPUT_VARIABLE sections
                            COMMAND_ERROR_IS_FATAL ANY)
            if(sections MATCHES "\\.debug_")
                message(FATAL_ERROR "${zip}: ${file} keeps debug sections")
            endif()
        endif()
        if(name MATCHES "\\.txt$")
            # As bytes: a text read drops every CR.
            file(READ ${dir}/${file} bytes HEX)
            string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
            string(REPLACE "0d 0a " "" bytes "${bytes}")
            if(bytes MATCHES "0a ")
                message(FATAL_ERROR "${zip}: ${file} has lines that do not end in CRLF")
            endif()
        endif()
        if(name MATCHES "^tavrel-.*\\.exe$")
            execute_process(COMMAND ${objdump} -p ${dir}/${file} OUTPUT_VARIABLE headers
                            COMMAND_ERROR_IS_FATAL ANY)
            # The resource types are the first level of the resource directory.
            foreach(type 000003 00000e 000010 000018)
                if(NOT headers MATCHES "\n[0-9a-f]+   Entry: ID: 0x${type},")
                    message(FATAL_ERROR "${zip}: ${file} has no resource of type 0x${type}")
                endif()
            endforeach()
        endif()
    endforeach()
    message(STATUS "${zip}: icons, versions, manifests, no debug sections, CRLF texts")
endforeach()
