# SPDX-License-Identifier: MIT
# Run by CPack on the zip it made: every entry gets one time, the source's
# (SOURCE_DATE_EPOCH, else the last commit's), and no other field that tells when or where it
# was made, so that two builds of one source give the same zip.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    set(epoch "@TAVREL_SOURCE_EPOCH@")
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND strip-nondeterminism --type zip --timestamp ${epoch} ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
