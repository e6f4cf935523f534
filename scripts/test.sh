#!/usr/bin/env bash
# Runs every test: the Release build under ctest, with a virtual display as on a desktop; then, without a display,
# the DSP tests, the in-process tests (processors, presets, host state, online fetch: all the code that reads outside
# input), the widget tests (views fed values from hosts and kernels), the widget gallery in a real window and the real
# editor opened by the headless host built again with AddressSanitizer and UndefinedBehaviorSanitizer; then the
# processor's cross-thread tests and the editor and widgets under host automation again with ThreadSanitizer. Every
# build here fails on a warning in our own code, the sanitizer builds keep assert() live, and each sanitizer halts on
# its first report; last, every fuzz target runs for a short while (VELTRANE_FUZZ_SECONDS, 60 by default, the
# targets side by side). Each test program runs as a few shard processes in parallel (cmake/VeltraneTests.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh
# Every tree here shares the compile cache, keyed on paths relative to the checkout (see scripts/build.sh).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# The Release and the two sanitizer trees are GCC's, whatever CC and CXX say here (the fuzz tree is clang's).
export CC=gcc CXX=g++
VELTRANE_WERROR=ON scripts/build.sh

jobs="$(nproc)"

# Runs ctest in a build tree under a locale with the given arguments, then counts the tests the shards ran from their
# reports. The test programs take their locale from the environment as a host does, so the locale is the host's; it
# is looked up among the locales the build compiled into the tree (test-locales), so the machine needs none installed.
# The C locale is built in and needs no search path: with one set for the whole program, glibc's setlocale leaks a
# copy of it (the framework calls setlocale too), which the ASan stage's leak checker would report.
run_tests() {
    local tree=$1 locale=$2
    shift 2
    rm -rf "$tree/test-reports"
    local search=()
    [[ $locale == C ]] || search=("LOCPATH=$(cd "$tree" && pwd)/test-locales")
    if env "${search[@]}" LC_ALL="$locale" locale 2>&1 >/dev/null | grep -q .; then
        echo "the locale $locale cannot be set in $tree" >&2
        exit 1
    fi
    echo "(under the locale $locale)"
    (cd "$tree" && env "${search[@]}" LC_ALL="$locale" ctest --output-on-failure -j "$jobs" "$@")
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

# Starts a virtual X server of its own and points DISPLAY at it, for a stage that runs its tests as on a desktop. Xvfb
# picks a free display number and writes it to us; only a client with the cookie it was started with connects. The
# server and its files go when the calling (sub)shell ends.
start_display() {
    local folder number="" cookie
    folder="$(mktemp -d)"
    cookie="$(mcookie)"
    # The server takes every cookie in its file, whatever display an entry names; a client looks its up by number.
    xauth -q -f "$folder/server" add :0 . "$cookie" 2>/dev/null
    mkfifo "$folder/number"
    Xvfb -displayfd 3 -auth "$folder/server" -screen 0 1600x1000x24 -nolisten tcp 3>"$folder/number" 2>/dev/null &
    display_server=$!
    display_folder=$folder
    trap 'kill "$display_server" 2>/dev/null && wait "$display_server" 2>/dev/null; rm -rf "$display_folder"' EXIT
    read -r number <"$folder/number" || true
    [[ -n $number ]] || {
        echo "the virtual X server did not start" >&2
        exit 1
    }
    export XAUTHORITY="$folder/client"
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie" 2>/dev/null
    export DISPLAY=":$number"
}

# The tests give the same verdict with a display as without: this stage runs them with one, as on a desktop (a
# virtual server started here; the real-window tests still start their own), the sanitizer stages without. Likewise
# under any locale a host may have set: this stage runs them under a Turkish one, which cases i and I its own way,
# then the host tests again under the C locale; the ASan stage runs under the C locale, the TSan stage under an
# English UTF-8 one.
echo "== Release tests, with a display"
(
    start_display
    run_tests build tr_TR.UTF-8
    run_tests build C -L '^host_tests$'
)

echo "== DSP, in-process, widget, gallery and real-editor tests with AddressSanitizer and UndefinedBehaviorSanitizer, without a display"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZE=ON -DVELTRANE_WERROR=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --parallel "$jobs" --target dsp_tests plugin_tests ui_tests host_editor_tests \
    gallery_window_tests
(
    unset DISPLAY
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    run_tests build-asan C -L '^(dsp_tests|plugin_tests|ui_tests|host_editor|gallery_window)$'
)

echo "== Cross-thread processor, editor and widget tests with ThreadSanitizer, without a display"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_TSAN=ON -DVELTRANE_WERROR=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan --parallel "$jobs" --target plugin_tests ui_tests
(
    unset DISPLAY
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    # The processor's threads, and every editor and widget test that automates the host from another thread.
    export GTEST_FILTER='ProcessorThreads.*:*.HostAutomation*:ControlWidgetTest.BitToggles*'
    run_tests build-tsan en_US.UTF-8 -L '^(plugin_tests|ui_tests)$'
)

echo "== Fuzz targets, ${VELTRANE_FUZZ_SECONDS:-60} s each, side by side"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON \
    -DVELTRANE_WERROR=ON -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_targets
scripts/fuzz.sh build-fuzz "${VELTRANE_FUZZ_SECONDS:-60}"

echo "== Every test passed; the test command took $((SECONDS - started)) s"
