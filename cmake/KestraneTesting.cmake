# kestrane_add_test(<name> [OWN_MAIN] [SHARDS <n>] [COST <seconds>] SOURCES <files...>
#                   LIBS <targets...>)
# One GoogleTest executable on Qt's offscreen platform, registered as CTest tests.
# SHARDS: the program's cases are dealt round into n CTest tests, <name>.1 to <name>.n, each
# its own process running every n-th case, so that ctest -j spreads a long program over the
# machine. One process per case would cost more in start-ups than it spreads: a widget test
# program takes about a second to start under the sanitizers. Without SHARDS, one CTest test,
# <name>.
# COST: about how long each of its CTest tests runs, so that a first run, before ctest has
# timed them, starts the long ones first.
# OWN_MAIN: the sources bring their own main (one that creates the Qt application object).
function(kestrane_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN" "SHARDS;COST" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock kestrane_options)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE kestrane_testmain)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            COST ${ARG_COST})
        return()
    endif()
    foreach(shard RANGE 1 ${ARG_SHARDS})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}.${shard} COMMAND ${name})
        set_tests_properties(${name}.${shard} PROPERTIES COST ${ARG_COST} ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
