# Shared pieces of the measurement scripts. Source it after `cd` to the repository's root.
# The programs measured and the test tools come from the bench preset's tree (CMakePresets.json),
# a Release build; building them there yields to other work on the machine.

# shellcheck source=scripts/lib/presets.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/presets.sh"

# build_in_bench_tree TARGET...: configures the bench preset's tree, builds the TARGETs in it and
# exports STAMPLET_BUILD_DIR, the folder the end-to-end helpers take the test tools from.
build_in_bench_tree() {
    cmake --preset bench >/dev/null
    nice -n 10 cmake --build --preset bench --target "$@" >/dev/null
    STAMPLET_BUILD_DIR=$(preset_dir bench)
    export STAMPLET_BUILD_DIR
}

# build_measured_program [TEST_TOOL...]: builds Stamplet and the given test tools in the bench
# preset's tree and exports STAMPLET_BIN and STAMPLET_BUILD_DIR for them.
build_measured_program() {
    build_in_bench_tree stamplet "$@"
    export STAMPLET_BIN=$STAMPLET_BUILD_DIR/src/app/stamplet
}

# build_latency_program [TEST_TOOL...]: what the tooltip latency scripts run: Stamplet from the
# bench preset's tree unless STAMPLET_BIN names a program already; the latency probe and the
# given test tools from STAMPLET_BUILD_DIR when it names a tree, else from the bench preset's.
# Sets LATENCY_PROBE to the probe.
# shellcheck disable=SC2034 # LATENCY_PROBE is read by the scripts that source this file
build_latency_program() {
    if [ -z "${STAMPLET_BIN:-}" ]; then
        build_measured_program tooltip_latency_probe "$@"
    elif [ -n "${STAMPLET_BUILD_DIR:-}" ]; then
        nice -n 10 cmake --build "$STAMPLET_BUILD_DIR" --target tooltip_latency_probe "$@" >/dev/null
    else
        build_in_bench_tree tooltip_latency_probe "$@"
    fi
    LATENCY_PROBE=$STAMPLET_BUILD_DIR/tests/tooltip_latency_probe
}

# report_median FILE WHAT TARGET_MS: prints the samples in FILE (one figure in ms a line; a
# "ready" line of a probe is left out) sorted, then their median, and fails when the median is
# above TARGET_MS.
report_median() {
    local file=$1 what=$2 target=$3 sorted count median
    sorted=$(grep -v ready "$file" | sort -n)
    echo "$what, ms (sorted):" "${sorted//$'\n'/ }"
    count=$(printf '%s\n' "$sorted" | grep -c .)
    median=$(printf '%s\n' "$sorted" | awk -v n="$count" '
        NR == int((n + 1) / 2) { a = $1 } NR == int(n / 2) + 1 { b = $1 }
        END { printf "%.1f", (a + b) / 2 }')
    echo "median: $median ms over $count samples (target: at most $target ms)"
    awk -v m="$median" -v t="$target" 'BEGIN { exit !(m <= t) }'
}

# write_decode_input FILE LINES: the measured input of `stamplet decode`: LINES mixed lines, every
# recognised format, with surrounding whitespace, and lines that are no timestamp.
write_decode_input() {
    awk -v n="$2" 'BEGIN {
        for (i = 0; i < n; i++) {
            k = i % 10
            if (k == 0) printf "%d\n", 1700000000 + i
            else if (k == 1) printf "%d.%03d\n", 1600000000 + i, i % 1000
            else if (k == 2) printf "%d%03d\n", 1700000000 + i, i % 1000
            else if (k == 3) printf "%d%06d\n", 1500000000 + i, i % 1000000
            else if (k == 4) printf "%08x%016x\n", 1700000000 + i, i
            else if (k == 5) printf "01HF7YAT%02dABCDEFGHJKMNPQRS\n", i % 100
            else if (k == 6) printf "018bcfe5-%04x-7abc-8def-0123456789ab\n", i % 65536
            else if (k == 7) printf "17245511104562%05d\n", i % 100000
            else if (k == 8) printf "not a timestamp %d\n", i
            else printf "  %d\r\n", 1700000000 + i
        }
    }' > "$1"
}

# time_command_us INPUT OUTPUT COMMAND...: microseconds of wall time for one run of COMMAND, input
# from the file INPUT, output to the file OUTPUT.
time_command_us() {
    local input=$1 output=$2 start end
    shift 2
    start=$(date +%s%N)
    "$@" < "$input" > "$output" || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

# median_of: the median of the numbers on standard input, one a line.
median_of() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
