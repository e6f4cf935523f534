#!/usr/bin/env bash
# Runs every test: the Release build under ctest, then the DSP tests built again with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the processor's cross-thread tests built
# again with ThreadSanitizer, then a short run of every fuzz target (clang, libFuzzer, both
# sanitizers); each sanitizer halts on its first report. VELTRANE_FUZZ_SECONDS sets the length of
# each fuzz run (60 by default; the targets run side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

jobs="$(nproc)"
echo "== Release tests"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== DSP tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_DSP_ONLY=ON -DVELTRANE_SANITIZE=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== Cross-thread processor tests with ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_TSAN=ON -DVELTRANE_BENCHMARKS=OFF \
    >/dev/null
cmake --build build-tsan --parallel "$jobs" --target plugin_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
(cd build-tsan && ctest --output-on-failure -j "$jobs" -R '^ProcessorThreads\.')

echo "== Fuzz targets, ${VELTRANE_FUZZ_SECONDS:-60} s each, side by side"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON \
    -DVELTRANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_targets
scripts/fuzz.sh build-fuzz "${VELTRANE_FUZZ_SECONDS:-60}"
