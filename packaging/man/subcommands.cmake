# Writes OUT, a help2man include file with a section holding every
# subcommand's help (PROGRAM help COMMAND), so `man kelvara-cli` has each
# command's options and examples as the program itself states them. The
# commands are those the top-level help lists under "Commands:".
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE top RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
string(REGEX MATCH "\nCommands:\n(.*)" listed "${top}")
string(REGEX REPLACE "\n\n.*" "" listed "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "(^|\n)  [a-z][a-z-]*" names "${listed}")

# roff: a backslash is \e, a line may not start with a dot or an apostrophe,
# and a minus is \-.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page "[COMMANDS IN DETAIL]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  if(name STREQUAL "help")
    continue()
  endif()
  execute_process(COMMAND ${PROGRAM} help ${name} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} help ${name} failed (${rc})")
  endif()
  roff("${text}" text)
  string(REPLACE "-" "\\-" title "${name}")
  string(APPEND page ".SS ${title}\n.nf\n${text}.fi\n")
endforeach()
file(WRITE "${OUT}" "${page}")
