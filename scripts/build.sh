#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (ccache keeps rebuilds quick). VELTRANE_WERROR=ON makes a warning
# in our own code fail the build, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR="${VELTRANE_WERROR:-OFF}" >/dev/null
cmake --build build --parallel "$(nproc)"
