#!/usr/bin/env bash
# Installs what is needed, builds everything and prints the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build/bench/dsp_bench --benchmark_min_time=0.1
