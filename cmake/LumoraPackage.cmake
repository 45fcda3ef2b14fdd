# The Debian package, made by "cpack -G DEB" in a build tree.

set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <maintainers@lumora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "texts of desktop programs in the user's language")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumora lets a desktop program show every user-visible text in the user's\nlanguage. A program asks lumora.so for a text by entry ID and language. The\npackage holds the library and its settings tool, the Lumora Editor for\ndictionaries, command-line tools, the common dictionaries and the files to\nbuild aware programs in C and C++.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The common dictionaries lie under /etc, outside the prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_LUMORA_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/strip-archives.cmake)
# The MIME, desktop and icon databases are refreshed by the file triggers of
# shared-mime-info, desktop-file-utils and the icon cache; the linker cache by the ldconfig
# trigger the package activates (CPack's own scripts would call ldconfig directly). The
# post-installation script marks the dictionaries, as a package carries no attributes.
set(debian ${PROJECT_SOURCE_DIR}/cmake/debian)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${debian}/conffiles ${debian}/triggers ${debian}/postinst ${debian}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The fonts for every script a translator writes, as scripts/install-deps.sh installs them.
# The core families are a dependency: without them the editor's grid shows boxes for most of
# the world's scripts. Chinese, Japanese, Korean and colour emoji are large and needed only
# for those texts, so they are recommended, which apt installs unless told otherwise.
# (fontconfig itself, through the drawing libraries, brings a default Latin font.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, fonts-noto-cjk, fonts-noto-color-emoji")
include(CPack)

# What Debian wants beside every package's files.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION share/doc/lumora)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    VERBATIM)
add_custom_target(lumora_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION share/doc/lumora)
