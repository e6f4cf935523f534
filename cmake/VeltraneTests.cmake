# How GoogleTest programs are registered with ctest.
#
# Starting a test program costs more than most of its tests (JUCE's start-up, the factory archive, a sanitizer's
# runtime), so each program runs as SHARDS processes, each with its share of the tests (GoogleTest's
# GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), named "program[k/SHARDS]". Each shard leaves GoogleTest's XML report
# in <build>/test-reports, from which scripts/test.sh counts the tests that ran.
#
# To run one test, run its program: build/tests/dsp_tests --gtest_filter='Lfo.*'. With VELTRANE_CTEST_PER_TEST=ON
# every test is registered on its own instead (ctest -R Lfo), at one process per test.
option(VELTRANE_CTEST_PER_TEST "Register each GoogleTest test with ctest on its own" OFF)

set(VELTRANE_TEST_REPORTS "${PROJECT_BINARY_DIR}/test-reports")
include(GoogleTest)

function(veltrane_add_gtest target)
    cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
    if(VELTRANE_CTEST_PER_TEST)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120)
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name "${target}[${number}/${ARG_SHARDS}]")
        add_test(NAME "${name}"
                 COMMAND ${target} "--gtest_output=xml:${VELTRANE_TEST_REPORTS}/${target}-${number}.xml")
        set_tests_properties("${name}" PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
            LABELS ${target})
    endforeach()
endfunction()
