# Helpers that give every library, test, fuzz target and benchmark the same shape.

# plimo_library(name SOURCES... [DEPS libs...])
function(plimo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# plimo_sanitized_executable(name): what every executable of a sanitizer build links.
function(plimo_sanitized_executable name)
  if(PLIMO_SANITIZE STREQUAL "thread")
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/linux/SanitizerSuppressions.cpp)
  endif()
endfunction()

# plimo_precompile_headers(target headers...): precompiles the headers for the target's
# sources. Give them as <header> or [["path/from/root.h"]]: both are found on the include path.
# plimo_precompile_headers(target REUSE_FROM other): uses the other target's precompiled
# headers (both must be compiled with the same options).
function(plimo_precompile_headers target)
  if(NOT PLIMO_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} ${ARGN})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# plimo_test(name [SERIAL] SOURCES... [DEPS libs...]): one GoogleTest executable registered with CTest.
# Its main gives the process a home of its own (tests/support/TestMain.cpp).
# It uses the precompiled test framework of the test support library, or of the test window
# (with the element and window headers) when it draws into that.
function(plimo_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  plimo_sanitized_executable(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} plimo_test_main GTest::gtest GTest::gmock)
  if(plimo_ui_test_window IN_LIST ARG_DEPS)
    plimo_precompile_headers(${name} REUSE_FROM plimo_ui_test_window)
  else()
    plimo_precompile_headers(${name} REUSE_FROM plimo_test_support)
  endif()
  include(GoogleTest)
  # SERIAL: the tests compare what the program plays in real time with a peer, which holds
  # only while no other test takes the processor away from the program's render thread.
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  # A test that hangs fails on its own instead of holding up the whole run.
  math(EXPR timeout "300 * ${PLIMO_SANITIZER_SLOWDOWN}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ENVIRONMENT "PLIMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${timeout} ${serial})
endfunction()

# plimo_fuzz(name SOURCE file [DEPS libs...]): a fuzz target with its seed corpus in
# fuzz/corpus/<name>. CTest always replays the corpus through a small driver; the fuzz
# build (scripts/build fuzz, clang) also links a libFuzzer binary <name>_fuzzer.
function(plimo_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  add_executable(${name}_replay ${ARG_SOURCE})
  target_link_libraries(${name}_replay PRIVATE plimo_fuzz_replay_main ${ARG_DEPS})
  add_test(NAME fuzz_corpus.${name} COMMAND ${name}_replay ${corpus})
  set_tests_properties(fuzz_corpus.${name} PROPERTIES TIMEOUT 300)
  if(PLIMO_FUZZ)
    add_executable(${name}_fuzzer ${ARG_SOURCE})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# plimo_bench(name SOURCES... [DEPS libs...]): a Google Benchmark executable (built, not run by CI).
# Like a test, it runs with a home of its own (bench/BenchHome.cpp).
function(plimo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/BenchHome.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark plimo_process_home)
endfunction()
