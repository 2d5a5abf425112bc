# What `cmake --install` puts where, and the packages CPack makes of it (scripts/package).
include(GNUInstallDirs)

install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The licences: ours, and those of the header-only libraries compiled into the executable.
set(KORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvane)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${KORVANE_DOC_DIR})
foreach(pair "libstb-dev:stb" "nlohmann-json3-dev:nlohmann-json" "libglm-dev:glm")
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 pkg)
  list(GET parts 1 short)
  if(EXISTS /usr/share/doc/${pkg}/copyright)
    install(FILES /usr/share/doc/${pkg}/copyright DESTINATION ${KORVANE_DOC_DIR} RENAME copyright.${short})
  else()
    message(WARNING "no licence file of ${pkg} at /usr/share/doc/${pkg}/copyright; the install lacks it")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "The Korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane is a 3D arcade driving game: race down the highway through the traffic, burn nitro,\nescape the police and the bosses in the air, and spend what you earn in the garage.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY korvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the shared libraries the executable really links (dpkg-shlibdeps);
# the font is read at run time, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The tarball unpacks into one folder that runs from wherever it is put: korvane-<v>-Linux/bin/korvane.
include(CPack)
