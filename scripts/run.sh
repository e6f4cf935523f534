#!/usr/bin/env bash
# Installs what is needed, builds everything, installs the plug-in into ~/.vst3 and renders a sung-like test
# tone through the installed plug-in with its start-up preset; then prints the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

bundle="build/plugin/Veltrane_artefacts/Release/VST3/TORVIK Veltrane.vst3"
installed="$HOME/.vst3/TORVIK Veltrane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -R "$bundle" "$installed"
echo "Installed $installed"

mkdir -p out
build/tools/VeltraneHost/VeltraneHost --plugin "$installed" \
    --output "$PWD/out/veltrane-demo.wav"

build/bench/plugin/plugin_bench
build/bench/dsp_bench --benchmark_min_time=0.1
