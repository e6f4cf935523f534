#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree side by side for the given number of seconds, starting
# from seed inputs written by this version (factory presets, host states, settings files, answers,
# names, favourites texts, settings keys, projects as the VST3 wrapper stores them, audio files) and
# from the inputs earlier runs in that tree found. Prints each target's run count; fails when any target
# reports a fault (its input is kept in <tree>/fuzz-findings/<target>/). Naming targets runs only those.
# Usage: scripts/fuzz.sh <fuzz build tree> [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
tree="${1:?usage: scripts/fuzz.sh <fuzz build tree> [seconds]}"
seconds="${2:-60}"
targets=(preset_text host_state component_state settings_file settings_keys favourites_text online_answer typed_name
    audio_file)
if (($# > 2)); then
    targets=("${@:3}")
fi

# A smaller quarantine keeps nine instrumented processes side by side within memory.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:symbolize=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Each run writes its own seeds, so runs of different targets may overlap.
seeds="$(mktemp -d "$tree/fuzz-seeds.XXXXXX")"
trap 'rm -rf "$seeds"' EXIT
"$tree/tests/fuzz/make_fuzz_corpus" "$seeds" >/dev/null

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$tree/fuzz-corpus/$target" "$tree/fuzz-findings/$target"
    dictionary=()
    case "$target" in
    preset_text | host_state | component_state) dictionary=(-dict=tests/fuzz/xml.dict) ;;
    audio_file) dictionary=(-dict=tests/fuzz/audio.dict) ;;
    esac
    "$tree/tests/fuzz/fuzz_$target" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$tree/fuzz-findings/$target/" \
        "$tree/fuzz-corpus/$target" "$seeds/$target" >"$tree/fuzz-findings/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then status="clean"; else status="FAULT FOUND"; failed=1; fi
    runs="$(grep -m1 'stat::number_of_executed_units' "$tree/fuzz-findings/$target.log" | awk '{print $2}')"
    printf '%-14s %10s runs in %s s: %s\n' "$target" "${runs:-?}" "$seconds" "$status"
    if [[ "$status" != clean ]]; then
        grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$tree/fuzz-findings/$target.log" |
            head -20 || true
    fi
done
exit "$failed"
