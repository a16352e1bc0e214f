# The installation as a technician's machine gets it: staged with DESTDIR
# under build/install-test/ and run from there, where the build tree is out of
# sight. CHECK picks the part (packaging/install.cmake adds one test each):
#   stage    installs and checks that every file is in its place
#   kelvara  the installed kelvara finds its panel resource in its data folder
#            (beside it first), and says where it looked when it is missing
#   cli      the installed kelvara-cli answers --version
set(root "${STAGE}${PREFIX}")
set(bin "${root}/${BINDIR}")
set(data "${root}/${DATADIR}")

# Runs a program; sets <prefix>_rc, _out and _err.
function(run prefix)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  string(STRIP "${out}" out)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${path}")
    message(SEND_ERROR "not installed: ${path}")
  endif()
endfunction()

if(CHECK STREQUAL "stage")
  file(REMOVE_RECURSE "${STAGE}")
  set(ENV{DESTDIR} "${STAGE}")
  run(install ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")
  if(NOT install_rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${install_rc}):\n${install_out}\n${install_err}")
  endif()
  set(programs kelvara kelvara-sim)
  if(CLI)
    list(APPEND programs kelvara-cli)
  endif()
  foreach(program ${programs})
    expect_file("${bin}/${program}")
    if(MAN_PAGES)
      set(page "${root}/${MANDIR}/man1/${program}.1.gz")
      expect_file("${page}")
      # Every manual page has these sections; kelvara-cli's holds every
      # subcommand's options and examples.
      execute_process(COMMAND gzip -dc "${page}" OUTPUT_VARIABLE text)
      set(sections "EXIT STATUS" "FILES" "ENVIRONMENT" "SEE ALSO")
      if(program STREQUAL "kelvara-cli")
        list(APPEND sections "COMMANDS IN DETAIL")
        foreach(command info set clock files new\\-file upload record analyze)
          list(APPEND sections "SS ${command}\n")
        endforeach()
        list(APPEND sections "Example: kelvara\\-cli set")
      endif()
      foreach(section IN LISTS sections)
        string(FIND "${text}" "${section}" at)
        if(at LESS 0)
          message(SEND_ERROR "${program}.1 lacks '${section}'")
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(file metainfo/org.example.kelvara.metainfo.xml lintian/overrides/kelvara)
    expect_file("${data}/${file}")
  endforeach()
  if(CLI)
    expect_file("${data}/bash-completion/completions/kelvara-cli")
  endif()
  foreach(file kelvara/Kelvara.uir kelvara/AnalysisWindow.uir applications/kelvara.desktop
               icons/hicolor/scalable/apps/kelvara.svg)
    expect_file("${data}/${file}")
  endforeach()
  foreach(file README.md changelog.gz copyright)
    expect_file("${root}/${DOCDIR}/${file}")
  endforeach()

  # The menu entry starts installed programs and shows an installed icon.
  file(READ "${data}/applications/kelvara.desktop" entry)
  string(REGEX MATCHALL "\nExec=[^ \n]+" execs "${entry}")
  string(REGEX MATCHALL "\nIcon=[^\n]+" icons "${entry}")
  foreach(line IN LISTS execs icons)
    string(REGEX REPLACE "^\n(Exec|Icon)=" "" name "${line}")
    if(line MATCHES "Exec")
      expect_file("${bin}/${name}")
    else()
      expect_file("${data}/icons/hicolor/scalable/apps/${name}.svg")
    endif()
  endforeach()
  if(NOT execs OR NOT icons OR NOT entry MATCHES "\nExec=kelvara --simulate\n"
     OR NOT entry MATCHES "\nCategories=Science;")
    message(SEND_ERROR "the menu entry lacks a program, its icon, the simulated start or "
                       "the Science category:\n${entry}")
  endif()

elseif(CHECK STREQUAL "kelvara")
  # The staged tree is the installation moved elsewhere: kelvara was built for
  # ${PREFIX} and runs from ${root}.
  file(REAL_PATH "${data}/kelvara/Kelvara.uir" expected)
  run(found "${bin}/kelvara" --check-resource)
  if(NOT found_rc EQUAL 0 OR NOT found_out STREQUAL expected)
    message(SEND_ERROR "kelvara --check-resource: status ${found_rc}, printed '${found_out}', "
                       "expected '${expected}'\n${found_err}")
  endif()
  run(version "${bin}/kelvara" --version)
  if(NOT version_out STREQUAL "kelvara ${VERSION}")
    message(SEND_ERROR "kelvara --version printed '${version_out}', the package is ${VERSION}")
  endif()

  # A copy of the installed tree holds kelvara and its resource in both
  # places: the one beside the program wins, then the data folder's; with
  # neither, the program names both places and ends with status 1.
  set(copy "${STAGE}-copy")
  file(REMOVE_RECURSE "${copy}")
  file(COPY "${bin}/kelvara" DESTINATION "${copy}/bin")
  file(COPY "${data}/kelvara/Kelvara.uir" DESTINATION "${copy}/bin")
  file(COPY "${data}/kelvara/Kelvara.uir" DESTINATION "${copy}/${DATADIR}/kelvara")
  file(COPY "${data}/kelvara/AnalysisWindow.uir" DESTINATION "${copy}/${DATADIR}/kelvara")
  file(REAL_PATH "${copy}" copy)
  set(beside "${copy}/bin/Kelvara.uir")
  set(in_data "${copy}/${DATADIR}/kelvara/Kelvara.uir")
  foreach(step beside in_data neither)
    run(found "${copy}/bin/kelvara" --check-resource)
    if(step STREQUAL "neither")
      if(NOT found_rc EQUAL 1 OR NOT found_out STREQUAL "")
        message(SEND_ERROR "kelvara without its resource: status ${found_rc} (expected 1), "
                           "printed '${found_out}'")
      endif()
      foreach(place "${beside}" "${in_data}")
        string(FIND "${found_err}" "${place}" at)
        if(at LESS 0)
          message(SEND_ERROR "kelvara without its resource does not name ${place}:\n${found_err}")
        endif()
      endforeach()
    else()
      if(NOT found_rc EQUAL 0 OR NOT found_out STREQUAL "${${step}}")
        message(SEND_ERROR "kelvara --check-resource with the resource ${step}: status ${found_rc}, "
                           "printed '${found_out}', expected '${${step}}'\n${found_err}")
      endif()
      file(REMOVE "${${step}}")
    endif()
  endforeach()
  # The main panel alone is not a working installation: the analysis window's
  # resource must be found as well.
  file(COPY "${data}/kelvara/Kelvara.uir" DESTINATION "${copy}/bin")
  file(REMOVE "${copy}/${DATADIR}/kelvara/AnalysisWindow.uir")
  run(found "${copy}/bin/kelvara" --check-resource)
  string(FIND "${found_err}" "AnalysisWindow.uir" at)
  if(NOT found_rc EQUAL 1 OR at LESS 0)
    message(SEND_ERROR "kelvara without AnalysisWindow.uir: status ${found_rc} (expected 1)\n${found_err}")
  endif()
  file(REMOVE_RECURSE "${copy}")

elseif(CHECK STREQUAL "cli")
  if(NOT CLI)
    message("SKIPPED: this tree builds no kelvara-cli yet, so there is none to install")
    return()
  endif()
  run(cli "${bin}/kelvara-cli" --version)
  string(FIND "${cli_out}" "${VERSION}" at)
  if(NOT cli_rc EQUAL 0 OR at LESS 0)
    message(SEND_ERROR "kelvara-cli --version: status ${cli_rc}, printed '${cli_out}' "
                       "(expected the version ${VERSION})\n${cli_err}")
  endif()

else()
  message(FATAL_ERROR "CHECK must be stage, kelvara or cli, not '${CHECK}'")
endif()
