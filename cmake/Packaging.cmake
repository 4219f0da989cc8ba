include(GNUInstallDirs)

set(TESSARUNE_MAINTAINER "Velk Zeduv packager <packager@example.org>"
    CACHE STRING "Who answers for the package, as a name and an address in angle brackets")
# The changelog's date: when the build was configured, or SOURCE_DATE_EPOCH when that is set.
string(TIMESTAMP TESSARUNE_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# Debian wants the manual page and the changelog compressed, and the copyright file beside the documentation.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/tessarune)
set(packaged ${CMAKE_BINARY_DIR}/packaged)
configure_file(resources/tessarune.1 ${packaged}/tessarune.1 @ONLY)
configure_file(resources/changelog.in ${packaged}/changelog @ONLY)
configure_file(resources/copyright.in ${packaged}/copyright @ONLY)
add_custom_command(OUTPUT ${packaged}/tessarune.1.gz ${packaged}/changelog.gz
                   COMMAND gzip -9nkf ${packaged}/tessarune.1 ${packaged}/changelog
                   DEPENDS ${packaged}/tessarune.1 ${packaged}/changelog)
add_custom_target(package_documents DEPENDS ${packaged}/tessarune.1.gz ${packaged}/changelog.gz)

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(TARGETS tessarune)
install(FILES resources/tessarune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/AppIcon.png DESTINATION ${icons}/512x512/apps RENAME tessarune.png)
install(FILES resources/AppIcon.svg DESTINATION ${icons}/scalable/apps RENAME tessarune.svg)
install(FILES ${packaged}/tessarune.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES THIRD-PARTY.md ${packaged}/copyright ${packaged}/changelog.gz DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME tessarune)
set(CPACK_PACKAGE_CONTACT ${TESSARUNE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSARUNE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velk Zeduv, which watches development work and cleans up after it")
set(CPACK_PACKAGE_DESCRIPTION "Shows the Git worktrees, dev servers, containers, agent chats and reclaimable
disk space of one computer, and cleans up only after checks that you can read.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries are read from the executable. These are what it runs or loads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter, fonts-jetbrains-mono, git, qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "docker.io, gh")
include(CPack)
