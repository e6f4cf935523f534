#!/usr/bin/env bash
# Runs every test: the Release build under ctest, then the DSP tests built again with
# AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report.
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
