# Helpers for the repository's targets: one static library per directory, tests beside the code.

set(WELM_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)

# welm_component(NAME SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
function(welm_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELM_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# welm_place_frameworks(TARGET)
# Lays out the runtime-loaded libraries in the target's Frameworks directory (its own directory
# here) under the names the framework loads them by: the ONNX Runtime.
# The link is made when the build is configured: targets that share a directory would race to
# make it at build time.
function(welm_place_frameworks target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${WELM_ORT_LIBRARY} ${dir}/libonnxruntime.1.31.0.dylib SYMBOLIC)
endfunction()

# Under a sanitizer a shuffled run, every test of its binary twice over, can outlast ctest's
# default timeout: the shell's starts the shell dozens of times, and each test's first start-up
# compiles the built-in filter lists.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=(thread|address)")
  set(WELM_SHUFFLED_TIMEOUT 1800)
endif()

# welm_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# One gtest executable; each test case becomes its own ctest entry.
function(welm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELM_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} base_test_support GTest::gmock)
  welm_place_frameworks(${name})
  set(labels ${name})
  list(APPEND labels ${ARG_LABELS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "WELM_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # The whole binary once more, in a random order and twice over, so that a test that leans on
  # another's leftovers, or leaves some behind, fails. gtest prints the seed of the order.
  add_test(NAME ${name}.shuffled
    COMMAND ${name} --gtest_shuffle --gtest_repeat=2
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name}.shuffled PROPERTIES
    LABELS "${labels};shuffled"
    ENVIRONMENT "WELM_BUILD_DIR=${CMAKE_BINARY_DIR}")
  if(WELM_SHUFFLED_TIMEOUT)
    set_tests_properties(${name}.shuffled PROPERTIES TIMEOUT ${WELM_SHUFFLED_TIMEOUT})
  endif()
endfunction()

# welm_benchmark(NAME SOURCES ... [DEPS ...])
function(welm_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELM_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY WELM_BENCHMARKS ${name})
endfunction()
