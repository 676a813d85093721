# pavo_check_subdirs(<folders...>): every sub-folder of the current folder
# that has a CMakeLists.txt must be among those named, so that a new folder
# is never left out of the build without a word.
function(pavo_check_subdirs)
  file(GLOB lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(child ${list} DIRECTORY)
    if(NOT child IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} is not named in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()

# pavo_subdirs(<folders...>): adds the folders named, in order; a named
# folder that is gone breaks the build, an unnamed one is an error.
function(pavo_subdirs)
  foreach(child ${ARGN})
    add_subdirectory(${child})
  endforeach()
  pavo_check_subdirs(${ARGN})
endfunction()

# pavo_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# A GoogleTest executable whose cases are registered with CTest one by one.
function(pavo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 LABELS "${T_LABELS}")
  pavo_note_gtest_binary(${name} -)
endfunction()

# Every GoogleTest binary goes into <build>/gtest_binaries.txt as a line
# "<screen or -> <working folder> <binary>", so that scripts/shuffle_tests.sh
# can run each one whole in one process.
function(pavo_note_gtest_binary target screen)
  set_property(GLOBAL APPEND PROPERTY PAVO_GTEST_BINARIES
               "${screen} ${CMAKE_CURRENT_BINARY_DIR} $<TARGET_FILE:${target}>")
endfunction()
function(pavo_write_gtest_binaries)
  get_property(lines GLOBAL PROPERTY PAVO_GTEST_BINARIES)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/gtest_binaries.txt CONTENT "${text}\n")
endfunction()

# pavo_add_xvfb_test(<GoogleTest target> <screen WxHxD>): a test of the real
# window system on a virtual X server of its own (scripts/on_xvfb.sh),
# labelled gui. Without Xvfb the test is still registered and fails saying
# so, never left out unseen.
find_program(XVFB Xvfb)
function(pavo_add_xvfb_test name screen)
  pavo_note_gtest_binary(${name} ${screen})
  if(XVFB)
    add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/on_xvfb.sh ${screen} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND sh -c "echo 'Xvfb not found: install xvfb (scripts/setup.sh) to run ${name}' >&2; exit 1")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS gui)
endfunction()
