# The installed layout, the same for `make install PREFIX=...` and for the Debian package (prefix
# /usr): the binary in games/ and its assets in share/games/dustrun, where the game looks beside
# itself; the desktop entry, icons, AppStream metainfo, manual page and copyright file where
# desktops and Debian's tools look for them.
set(DUSTRUN_APP_ID org.dustrun.Dustrun)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)

# The icon is drawn once, as SVG; the theme's fixed sizes are rendered from it.
set(ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/dustrun.svg)
set(PACKAGING_FILES)
foreach(size 64 128 256)
  set(png ${PACKAGING_OUT}/icons/${size}x${size}/dustrun.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ICON_SVG}
    DEPENDS ${ICON_SVG} VERBATIM)
  list(APPEND PACKAGING_FILES ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# gzip -n leaves out the name and time, so the same sources make the same package.
configure_file(packaging/changelog.in ${PACKAGING_OUT}/changelog @ONLY)
foreach(pair "${CMAKE_SOURCE_DIR}/packaging/dustrun.6|dustrun.6.gz"
             "${PACKAGING_OUT}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 in)
  list(GET pair 1 out)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/${out}
    COMMAND sh -c "${GZIP_PROGRAM} -9nc \"$0\" > \"$1\"" ${in} ${PACKAGING_OUT}/${out}
    DEPENDS ${in} VERBATIM)
  list(APPEND PACKAGING_FILES ${PACKAGING_OUT}/${out})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${PACKAGING_FILES})

configure_file(packaging/${DUSTRUN_APP_ID}.metainfo.xml.in
  ${PACKAGING_OUT}/${DUSTRUN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS dustrun RUNTIME DESTINATION games)
install(DIRECTORY assets/ DESTINATION share/games/dustrun PATTERN "*.md" EXCLUDE)
install(FILES ${ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES packaging/${DUSTRUN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PACKAGING_OUT}/${DUSTRUN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PACKAGING_OUT}/dustrun.6.gz DESTINATION share/man/man6)
install(FILES packaging/copyright ${PACKAGING_OUT}/changelog.gz DESTINATION share/doc/dustrun)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dustrun)
set(CPACK_PACKAGE_VENDOR "Dustrun maintainers")
set(CPACK_PACKAGE_CONTACT "Dustrun maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "off-road driving game")
# Lines under 80 characters: the description is shown as written in a terminal.
set(CPACK_PACKAGE_DESCRIPTION "Dustrun is an off-road driving game. You keep a profile with money,
buy cars in a garage and upgrade their engine, gears, brakes and tyres, and
drive them on an open map (a one-lap race against one opponent, a three-lap
circuit race against several, a timed rally, free roam) and on a drift map
where sliding pays. It plays with the keyboard, a gamepad, or the mouse and
touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/dustrun)
# dpkg-shlibdeps computes every linked library; only what the game opens by name at run time is
# listed here: the GL library (through libepoxy) and the interface font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# The package as Debian's own tools check it, each where installed (scripts/install-deps.sh
# installs them). The package is built into its own folder, apart from `make package`'s.
find_program(LINTIAN lintian)
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
set(TEST_PACKAGES ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME package.deb COMMAND sh -c "rm -f \"$1\"/dustrun_*.deb && \"$0\" -G DEB -B \"$1\" \
--config \"$2\" >/dev/null" ${CMAKE_CPACK_COMMAND} ${TEST_PACKAGES}
  ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(package.deb PROPERTIES FIXTURES_SETUP deb)
add_test(NAME package.installed_runs COMMAND bash
  ${CMAKE_SOURCE_DIR}/tests/package/installed_package_test.sh ${TEST_PACKAGES} ${PROJECT_VERSION}
  ${CMAKE_SOURCE_DIR}/tests/scenarios/menu_fresh_install.json)
set_tests_properties(package.installed_runs PROPERTIES FIXTURES_REQUIRED deb)
add_test(NAME package.install_prefix COMMAND bash
  ${CMAKE_SOURCE_DIR}/tests/package/install_layout_test.sh ${CMAKE_BINARY_DIR} ${TEST_PACKAGES})
set_tests_properties(package.install_prefix PROPERTIES FIXTURES_REQUIRED deb)
if(LINTIAN AND NOT DUSTRUN_SANITIZE)
  # No error and no warning; the info tags are listed in the README. (A sanitizer build is not
  # what ships.)
  add_test(NAME package.lintian COMMAND sh -c "\"$0\" --fail-on error,warning \"$1\"/dustrun_*.deb"
    ${LINTIAN} ${TEST_PACKAGES})
  set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED deb)
endif()
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME package.desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE}
    ${CMAKE_SOURCE_DIR}/packaging/${DUSTRUN_APP_ID}.desktop)
  # It prints what it finds wrong and still exits 0 for some of it.
  set_tests_properties(package.desktop_entry PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")
endif()
if(APPSTREAMCLI)
  add_test(NAME package.metainfo COMMAND ${APPSTREAMCLI} validate --no-net
    ${PACKAGING_OUT}/${DUSTRUN_APP_ID}.metainfo.xml)
endif()
if(NOT (LINTIAN AND DESKTOP_FILE_VALIDATE AND APPSTREAMCLI))
  message(STATUS "lintian, desktop-file-validate or appstreamcli missing: their tests are left out")
endif()
