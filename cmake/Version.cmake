# The project's version as a header, QuorvaneVersion.h, for the programs' --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/QuorvaneVersion.h.in ${CMAKE_BINARY_DIR}/generated/version/QuorvaneVersion.h @ONLY)
add_library(quorvane_version INTERFACE)
target_include_directories(quorvane_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)

target_link_libraries(quorvane_cli_commands PUBLIC quorvane_version)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
add_test(NAME version_cli COMMAND quorvane-cli --version)
set_tests_properties(version_cli PROPERTIES PASS_REGULAR_EXPRESSION "^quorvane-cli ${version_pattern}\n$")
if(QUORVANE_GUI)
  target_link_libraries(quorvane PRIVATE quorvane_version)
  add_test(NAME version_gui COMMAND quorvane --version)
  set_tests_properties(version_gui PROPERTIES PASS_REGULAR_EXPRESSION "^quorvane ${version_pattern}\n$")
endif()
