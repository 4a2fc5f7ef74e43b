# Makes each test function of a QtTest program a ctest entry of its own. ctest runs this
# before the tests (through the include file tests/CMakeLists.txt writes): the program lists
# its functions itself (-functions), and the list is made again only when the program is
# newer than it.

# quorvane_discover_qt_tests(<program> <suite> <list file to write> <time-out in seconds>)
function(quorvane_discover_qt_tests program suite list_file timeout)
  if(NOT EXISTS "${program}")
    file(WRITE "${list_file}" "add_test(${suite}_NOT_BUILT ${suite}_NOT_BUILT)\n")
    return()
  endif()
  if(EXISTS "${list_file}" AND "${list_file}" IS_NEWER_THAN "${program}")
    return()
  endif()
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${program}" -functions
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} -functions failed (${result}):\n${output}${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${output}")
  set(script "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
      continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    # A function counts as skipped when something in it was skipped and nothing failed.
    string(APPEND script
           "add_test([==[${suite}.${function}]==] [==[${program}]==] ${function})\n"
           "set_tests_properties([==[${suite}.${function}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen "
           "TIMEOUT ${timeout} SKIP_REGULAR_EXPRESSION [==[Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped]==])\n")
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${program} -functions listed no test functions:\n${output}")
  endif()
  file(WRITE "${list_file}" "${script}")
endfunction()
