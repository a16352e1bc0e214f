# Installing the programs (cmake --install) and the Debian package (CPack,
# scripts/package.sh). Included at the end of the top-level CMakeLists.txt, so
# every program target exists by then: the package holds whichever of
# kelvara, kelvara-sim and kelvara-cli this tree builds.
include(GNUInstallDirs)
# Folders as Debian wants them whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KELVARA_PROGRAMS kelvara kelvara-sim)
if(TARGET kelvara-cli)
  list(APPEND KELVARA_PROGRAMS kelvara-cli)
endif()

# kelvara finds Kelvara.uir beside itself (the build tree) or in its data
# folder, taken relative to its own folder so that a staged (DESTDIR) or moved
# installation works.
set(KELVARA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kelvara)
file(RELATIVE_PATH KELVARA_DATA_FOLDER ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/kelvara)
# Given to start-up alone, so the rest of the program's objects stay as they are.
set_property(SOURCE app/startup.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             KELVARA_DATA_FOLDER="${KELVARA_DATA_FOLDER}")

install(TARGETS ${KELVARA_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program (the package's) also loses the compilers' version notes
# (.comment), which nothing at run time reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${KELVARA_PROGRAMS})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ui/Kelvara.uir ui/AnalysisWindow.uir DESTINATION ${KELVARA_DATA_DIR})
install(FILES packaging/kelvara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kelvara.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Software centres read the metainfo; lintian reads the overrides.
install(FILES packaging/org.example.kelvara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kelvara)
if(TARGET kelvara-cli)
  install(FILES packaging/kelvara-cli.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kelvara-cli)
endif()

# Debian keeps a package's changelog and manual pages compressed (gzip -n: no
# name or time stamp inside, so the same input gives the same bytes).
set(KELVARA_GENERATED ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${KELVARA_GENERATED}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARA_GENERATED}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${KELVARA_GENERATED}/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${KELVARA_GENERATED}/changelog
  DEPENDS packaging/changelog VERBATIM)
set(KELVARA_INSTALLED_FILES ${KELVARA_GENERATED}/changelog.gz)
install(FILES ${KELVARA_GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages from each program's --help, with the sections written here
# (packaging/man/*.h2m) added.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
  foreach(program ${KELVARA_PROGRAMS})
    set(page ${KELVARA_GENERATED}/${program}.1)
    set(includes --include=${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m)
    set(depends ${program} packaging/man/${program}.h2m)
    if(NOT program STREQUAL "kelvara-sim")  # the two that open the logger's port
      list(APPEND includes --include=${CMAKE_SOURCE_DIR}/packaging/man/serial-ports.h2m)
      list(APPEND depends packaging/man/serial-ports.h2m)
    endif()
    if(program STREQUAL "kelvara-cli")
      # Every subcommand's help, as the program prints it.
      set(commands ${KELVARA_GENERATED}/kelvara-cli-commands.h2m)
      add_custom_command(OUTPUT ${commands}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARA_GENERATED}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kelvara-cli> -DOUT=${commands}
                -P ${CMAKE_SOURCE_DIR}/packaging/man/subcommands.cmake
        DEPENDS kelvara-cli packaging/man/subcommands.cmake VERBATIM)
      list(APPEND includes --include=${commands})
      list(APPEND depends ${commands})
    endif()
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARA_GENERATED}
      COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1
              --version-string=${PROJECT_VERSION} ${includes}
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${page}
      DEPENDS ${depends} VERBATIM)
    list(APPEND KELVARA_INSTALLED_FILES ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(WARNING "help2man not found: the manual pages are not made "
                  "(scripts/install-deps.sh installs it)")
endif()

# What `cmake --install` and the package take, besides the programs. The
# install target does not build everything (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY):
# scripts/package.sh builds kelvara_install (the programs and these files)
# and not the tests and benchmarks.
add_custom_target(kelvara_install_files ALL DEPENDS ${KELVARA_INSTALLED_FILES})
add_custom_target(kelvara_install DEPENDS ${KELVARA_PROGRAMS} kelvara_install_files)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

# The test command stages an installation (DESTDIR) and runs what it holds.
set(KELVARA_STAGE ${CMAKE_BINARY_DIR}/install-test)
set(KELVARA_STAGED_PREFIX /usr)
set(KELVARA_CHECK ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSTAGE=${KELVARA_STAGE}
    -DPREFIX=${KELVARA_STAGED_PREFIX} -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
    -DDOCDIR=${CMAKE_INSTALL_DOCDIR} -DMANDIR=${CMAKE_INSTALL_MANDIR} -DVERSION=${PROJECT_VERSION}
    -DMAN_PAGES=$<BOOL:${HELP2MAN_PROGRAM}> -DCLI=$<TARGET_EXISTS:kelvara-cli>)
set(KELVARA_CHECK_SCRIPT ${CMAKE_SOURCE_DIR}/tests/install/check_installed.cmake)
add_test(NAME Install.StagesEveryFileWithDestdir COMMAND ${KELVARA_CHECK} -DCHECK=stage -P ${KELVARA_CHECK_SCRIPT})
add_test(NAME Install.KelvaraFindsItsPanelResource COMMAND ${KELVARA_CHECK} -DCHECK=kelvara -P ${KELVARA_CHECK_SCRIPT})
add_test(NAME Install.KelvaraCliVersionRuns COMMAND ${KELVARA_CHECK} -DCHECK=cli -P ${KELVARA_CHECK_SCRIPT})
set_tests_properties(Install.StagesEveryFileWithDestdir PROPERTIES FIXTURES_SETUP kelvara_staged TIMEOUT 300)
set_tests_properties(Install.KelvaraFindsItsPanelResource Install.KelvaraCliVersionRuns PROPERTIES
  FIXTURES_REQUIRED kelvara_staged TIMEOUT 120 SKIP_REGULAR_EXPRESSION "SKIPPED:")
