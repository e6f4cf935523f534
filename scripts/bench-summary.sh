#!/usr/bin/env bash
# Prints the figures a musician asks of the plug-in from the benchmarks' JSON reports: how many times faster than
# real time the effect runs on one core, for each algorithm; what hosting it as a VST3 plug-in adds; and the memory
# one instance takes.
#   scripts/bench-summary.sh DSP_BENCH_JSON PLUGIN_BENCH_JSON
set -euo pipefail
dsp=$1
plugin=$2

# Google Benchmark writes one field a line: a run's "name" comes first, its counters follow.
awk '
    /"name":/ { gsub(/.*"name": "|",$/, ""); name = $0; next }
    /"realtime_factor":/ || /"bytes":/ || /"host_overhead_percent":/ || /"heap_bytes_per_instance":/ {
        field = $1; gsub(/[":]/, "", field)
        number = $2; gsub(/,/, "", number)
        figure[name SUBSEP field] = number + 0
    }
    function kernel(frames, algorithm, routed,    key) {
        key = "BM_Kernel/" frames "/" algorithm "/" routed "/min_time:0.500/real_time" SUBSEP "realtime_factor"
        return (key in figure) ? sprintf("%6.0fx", figure[key]) : "     -"
    }
    function counter(name, field, scale, format,    key) {
        key = name SUBSEP field
        return (key in figure) ? sprintf(format, figure[key] / scale) : "-"
    }
    END {
        print ""
        print "How fast the effect runs: seconds of audio processed per second of one CPU core (48 kHz stereo)"
        print "                 64-sample blocks          512-sample blocks"
        print "  algorithm    default   all modulated    default   all modulated"
        for (a = 0; a <= 2; ++a)
            printf "  %-10d  %s        %s        %s        %s\n", a, kernel(64, a, 0), kernel(64, a, 1),
                   kernel(512, a, 0), kernel(512, a, 1)
        print ""
        printf "What the VST3 wrapper and host add to the effect itself: %s %% at 64-sample blocks, %s %% at 512\n",
               counter("BM_HostVersusKernel/64", "host_overhead_percent", 1, "%.1f"),
               counter("BM_HostVersusKernel/512", "host_overhead_percent", 1, "%.1f")
        printf "Memory per instance: %s MB hosted through the bundle, %s MB of it the effect engine\n",
               counter("BM_MemoryPerInstance/iterations:1", "heap_bytes_per_instance", 1e6, "%.1f"),
               counter("BM_KernelMemoryPerInstance/iterations:1", "bytes", 1e6, "%.1f")
    }
' "$dsp" "$plugin"
