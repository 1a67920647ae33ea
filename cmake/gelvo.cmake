# Shared build helpers: warnings, sanitizers, components and test registration.

add_compile_options(-Wall -Wextra)
# gcc 12 reports false overlaps in inlined std::string concatenation at -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-restrict)
endif()
if(GELVO_WERROR)
  add_compile_options(-Werror)
endif()
if(GELVO_LIBFUZZER)
  # Coverage for every library a fuzz target links, not only its own sources.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(GELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GELVO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(gelvo_component dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    return()
  endif()
  if(GELVO_COMPONENTS STREQUAL "all" OR dir IN_LIST GELVO_COMPONENTS)
    add_subdirectory(${dir})
  endif()
endfunction()

# gelvo_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# A GoogleTest executable registered with CTest; tests run from the build tree
# with GELVO_SOURCE_DIR pointing at the source tree for fixtures, the headless
# platform and a desktop root inside the build tree (test_environment.cpp).
function(gelvo_test)
  if(NOT GELVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_environment.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE GELVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                GELVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST)
endfunction()

# gelvo_fuzz_target(NAME name SOURCES a.cpp ... LIBS lib ...)
# The target defines LLVMFuzzerTestOneInput. Normally it is linked with a replay
# driver and registered with CTest to run every file of fuzz/<name>/corpus
# (regression fixtures); with GELVO_LIBFUZZER it is built as a libFuzzer binary
# instead (see tools/fuzz).
function(gelvo_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(GELVO_LIBFUZZER)
    add_executable(${F_NAME}_fuzz ${F_SOURCES})
    target_compile_options(${F_NAME}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME}_fuzz PRIVATE ${F_LIBS})
  else()
    add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/driver/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    if(GELVO_TESTS)
      add_test(NAME fuzz_replay_${F_NAME}
               COMMAND ${F_NAME}_replay ${PROJECT_SOURCE_DIR}/fuzz/${F_NAME}/corpus)
    endif()
  endif()
endfunction()
