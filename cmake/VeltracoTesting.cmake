# Test helpers shared by every module.
#
# veltraco_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [ENV ...] [WORKING_DIRECTORY dir]
#                   [RESOURCE_LOCK name] [NAMED_MUTEXES] [SHARDS n])
#   A GoogleTest executable registered with CTest. SHARDS: a long program is registered as n
#   tests (<name>-0 ...), each running its share of the cases (GoogleTest's sharding), so that
#   CTest runs the shares side by side. Tests labelled "tsan" also join the
#   check-tsan target, which the ThreadSanitizer run builds alone. Tests that name the same
#   RESOURCE_LOCK never run at the same time.
#   NAMED_MUTEXES: the program opens named mutexes whose names are fixed (the catalogue
#   library's GeoTIFF mutexes, also through the library loaded at run time). It runs with a
#   private runtime folder of its own, apart from every other process of the user, as its waits
#   on the fixed names are short.
#   Programs that link the UI layer (platform::ui or platform::ui_testing) get the label
#   "window". Their platform is offscreen unless QT_QPA_PLATFORM says otherwise (the test
#   support sets it when it is empty), so that a run of them on an X server can ask for xcb.
#   Every program carries the LeakSanitizer suppressions of veltraco_leak_suppressions; a
#   helper program that a test starts links that target too.
#
# veltraco_add_fuzzer(<name> SOURCES ... [LIBS ...] [SEEDS dir] [SECONDS n] [NAMED_MUTEXES])
#   A libFuzzer target (LLVMFuzzerTestOneInput). With VELTRACO_FUZZ (clang) it is a real fuzzer
#   run for a bounded time under label "fuzz"; otherwise it is built with a small driver that
#   replays the seed files, so the target keeps compiling and its seeds keep passing.
#   NAMED_MUTEXES: as for veltraco_add_test, a private runtime folder of its own.

add_custom_target(check-tsan)
add_custom_target(check-fuzz)
add_library(veltraco_leak_suppressions OBJECT ${CMAKE_CURRENT_LIST_DIR}/TestLeakSuppressions.cpp)

function(veltraco_add_test name)
  cmake_parse_arguments(T "NAMED_MUTEXES" "WORKING_DIRECTORY;RESOURCE_LOCK;SHARDS" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(VELTRACO_FUZZ)
    return() # the fuzz build makes fuzzers only
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock veltraco_leak_suppressions
                        ${T_LIBS})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(env "VELTRACO_BIN_DIR=${VELTRACO_BIN_DIR}" ${T_ENV})
  if("platform::ui" IN_LIST T_LIBS OR "platform::ui_testing" IN_LIST T_LIBS)
    list(APPEND T_LABELS window)
  endif()
  if(T_SHARDS)
    set(tests)
    math(EXPR last_shard "${T_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}-${shard} COMMAND ${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
      set_tests_properties(${name}-${shard} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}" TIMEOUT 600)
      list(APPEND tests ${name}-${shard})
    endforeach()
  else()
    set(tests ${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endif()
  if(T_NAMED_MUTEXES)
    target_link_libraries(${name} PRIVATE platform::private_named_mutexes)
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
    if("tsan" IN_LIST T_LABELS)
      add_dependencies(check-tsan ${name})
    endif()
  endif()
endfunction()

function(veltraco_add_fuzzer name)
  cmake_parse_arguments(F "NAMED_MUTEXES" "SEEDS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(F_NAMED_MUTEXES)
    target_link_libraries(${name} PRIVATE platform::private_named_mutexes)
  endif()
  if(VELTRACO_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(args -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
    if(F_SEEDS)
      list(APPEND args ${F_SEEDS})
    endif()
    add_test(NAME ${name} COMMAND ${name} ${args})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
      ENVIRONMENT "VELTRACO_BIN_DIR=${VELTRACO_BIN_DIR}")
    add_dependencies(check-fuzz ${name})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/FuzzReplayMain.cpp)
    if(F_SEEDS)
      add_test(NAME ${name}-seeds COMMAND ${name} ${F_SEEDS})
      set_tests_properties(${name}-seeds PROPERTIES
        ENVIRONMENT "VELTRACO_BIN_DIR=${VELTRACO_BIN_DIR}")
    endif()
  endif()
endfunction()
