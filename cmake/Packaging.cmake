# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a release build makes tavrel-editor_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME tavrel-editor)
set(CPACK_PACKAGE_VENDOR "The Tavrel Editor team")
set(CPACK_PACKAGE_CONTACT "The Tavrel Editor team <team@tavrel-editor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edit the party statistics in an emulator save state")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tavrel-editor.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis comes from the summary; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavrel Editor shows and changes the level, HP, MP, HP in battle, strength,\n"
    "agility, vitality and magic power of the four party members stored in an\n"
    "emulator save state (a ZST snapshot). It writes only those forty values, in\n"
    "place, and a save cut off by a crash or a power cut is undone the next time\n"
    "the snapshot is loaded.\n"
    ".\n"
    "The package holds the window, tavrel-editor, and tavrel-cli for scripts.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
include(CPack)
