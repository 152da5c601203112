# vl_library(NAME DIRS dir... [DEPS target...]): one static library from the sources of all
# DIRS, one unit-test executable per folder from its *_test.cpp and, with VL_FUZZ, one fuzzer
# per *_fuzz.cpp (all of them built by the target "fuzzers"). Every target includes headers by
# their path from the top of the tree.
function(vl_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;DEPS")
  set(sources "")
  foreach(dir IN LISTS arg_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER dir_sources EXCLUDE REGEX "(_test|_fuzz|/main)\\.cpp$")
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_DEPS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(VL_FUZZ)
    # The fuzzers steer by the coverage of the code they reach, so the libraries carry it too.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()

  foreach(dir IN LISTS arg_DIRS)
    vl_folder_tests(${name} ${dir})
  endforeach()
endfunction()

# The unit tests and fuzzers of one folder of library LIB.
function(vl_folder_tests lib dir)
  string(REPLACE "/" "_" stem ${dir})
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(tests)
    add_executable(${stem}_tests ${tests} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(${stem}_tests PRIVATE ${lib} GTest::gtest GTest::gmock)
    gtest_discover_tests(${stem}_tests DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "VL_BINARY=$<TARGET_FILE:voidlncr>")
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_fuzz.cpp)
  if(VL_FUZZ AND fuzzers)
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    foreach(fz IN LISTS fuzzers)
      get_filename_component(fz_name ${fz} NAME_WE)
      add_executable(${fz_name} ${fz})
      target_compile_options(${fz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${fz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${fz_name} PRIVATE ${lib})
      add_dependencies(fuzzers ${fz_name})
    endforeach()
  endif()
endfunction()
