#!/usr/bin/env bash
# Installs what is needed, builds the plug-in, the headless host and the benchmarks (not the tests), installs the
# plug-in into ~/.vst3 and renders a sung-like test tone through the installed plug-in with its start-up preset;
# then measures it and prints a short summary, the benchmarks' full output kept in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh Veltrane_VST3 VeltraneHost dsp_bench plugin_bench

bundle="build/plugin/Veltrane_artefacts/Release/VST3/TORVIK Veltrane.vst3"
installed="$HOME/.vst3/TORVIK Veltrane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -R "$bundle" "$installed"
echo "Installed $installed"

mkdir -p out
demo="$PWD/out/veltrane-demo.wav"
build/tools/VeltraneHost/VeltraneHost --plugin "$installed" --output "$demo"
echo "The demo sound is ready: $demo"

echo "Measuring the plug-in (about two minutes)..."
report="$PWD/out/benchmarks.txt"
{
    echo "== The plug-in hosted through its VST3 bundle"
    build/bench/plugin/plugin_bench --benchmark_color=false --benchmark_out="$PWD/out/plugin-bench.json" \
        --benchmark_out_format=json
    echo
    echo "== The DSP framework and the effect kernel"
    build/bench/dsp_bench --benchmark_color=false --benchmark_min_time=0.1 \
        --benchmark_out="$PWD/out/dsp-bench.json" --benchmark_out_format=json
} >"$report" 2>&1
scripts/bench-summary.sh out/dsp-bench.json out/plugin-bench.json
echo
echo "The demo sound: $demo"
echo "Every benchmark figure: $report"
