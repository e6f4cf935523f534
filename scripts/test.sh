#!/usr/bin/env bash
# Runs every test: the Release build under ctest; then the DSP tests, the in-process tests (processors, presets, host
# state, online fetch: all the code that reads outside input), the widget tests (views fed values from hosts and
# kernels), the widget gallery in a real window and the real editor opened by the headless host built again with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the processor's cross-thread tests and the editor and widgets
# under host automation again with ThreadSanitizer. Every build here fails on a warning in our own code, the
# sanitizer builds keep assert() live, and each sanitizer halts on its first report; last, every fuzz target runs for
# a short while (VELTRANE_FUZZ_SECONDS, 60 by default, the targets side by side). Each test program runs as a few
# shard processes in parallel (cmake/VeltraneTests.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh
# Every tree here shares the compile cache, keyed on paths relative to the checkout (see scripts/build.sh).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
VELTRANE_WERROR=ON scripts/build.sh

jobs="$(nproc)"

# Runs ctest in a build tree with the given arguments, then counts the tests the shards ran from their reports.
run_tests() {
    local tree=$1
    shift
    rm -rf "$tree/test-reports"
    (cd "$tree" && ctest --output-on-failure -j "$jobs" "$@")
    local program reports ran skipped total=0
    for program in dsp_tests plugin_tests ui_tests host_tests; do
        reports=("$tree/test-reports/$program"-*.xml)
        [[ -e ${reports[0]} ]] || continue
        ran=$(sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p' "${reports[@]}" | awk '{ n += $1 } END { print n + 0 }')
        skipped=$(sed -n 's/^  <testsuite .* skipped="\([0-9]*\)".*/\1/p' "${reports[@]}" | awk '{ n += $1 } END { print n + 0 }')
        echo "$program: $((ran - skipped)) tests passed, $skipped skipped"
        total=$((total + ran - skipped))
    done
    echo "$total tests passed in all"
}

echo "== Release tests"
run_tests build

echo "== DSP, in-process, widget, gallery and real-editor tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZE=ON -DVELTRANE_WERROR=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --parallel "$jobs" --target dsp_tests plugin_tests ui_tests host_editor_tests \
    gallery_window_tests
(
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    run_tests build-asan -L '^(dsp_tests|plugin_tests|ui_tests|host_editor|gallery_window)$'
)

echo "== Cross-thread processor, editor and widget tests with ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_TSAN=ON -DVELTRANE_WERROR=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan --parallel "$jobs" --target plugin_tests ui_tests
(
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    # The processor's threads, and every editor and widget test that automates the host from another thread.
    export GTEST_FILTER='ProcessorThreads.*:*.HostAutomation*:ControlWidgetTest.BitToggles*'
    run_tests build-tsan -L '^(plugin_tests|ui_tests)$'
)

echo "== Fuzz targets, ${VELTRANE_FUZZ_SECONDS:-60} s each, side by side"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_targets
scripts/fuzz.sh build-fuzz "${VELTRANE_FUZZ_SECONDS:-60}"

echo "== Every test passed; the test command took $((SECONDS - started)) s"
