# vl_library(NAME DIRS dir... [DEPS target...]): one static library from the sources of all
# DIRS, one unit-test executable per folder from its *_test.cpp and, with VL_FUZZ, one fuzzer
# per *_fuzz.cpp. Every target includes headers by their path from the top of the tree.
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
    foreach(fz IN LISTS fuzzers)
      get_filename_component(fz_name ${fz} NAME_WE)
      add_executable(${fz_name} ${fz})
      target_compile_options(${fz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${fz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${fz_name} PRIVATE ${lib})
    endforeach()
  endif()
endfunction()
