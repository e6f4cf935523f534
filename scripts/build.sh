#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (ccache keeps rebuilds quick): every target, or only the targets
# named as arguments. VELTRANE_WERROR=ON makes a warning in our own code fail the build, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Paths inside the checkout are hashed relative to it, so a fresh clone in another folder still hits the cache; four
# build trees (Release and three sanitizer trees) need more room than ccache's default.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR="${VELTRANE_WERROR:-OFF}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
