#!/usr/bin/env bash
# Compares two builds of one Google Benchmark program, for example ParseBenchmark before and
# after a change. The machine's speed drifts (other builds, other users), so the two are run in
# turns, A B A B ..., each run taking the median of its repetitions (processor time, which a busy
# machine disturbs less than wall time); the table then shows, per
# benchmark, the median over the rounds for each build and their ratio.
# Usage: bench/compare.sh BEFORE AFTER [ROUNDS] [BENCHMARK OPTIONS ...]
#   e.g. bench/compare.sh /tmp/ParseBenchmark.before build-rel/bench/ParseBenchmark 5 \
#        --benchmark_filter=parseAndWrite
# Needs jq.
set -euo pipefail

[ $# -ge 2 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
before=$1
after=$2
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
command -v jq >/dev/null || { echo "compare.sh needs jq" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run BINARY OUTPUT: one run, the median of each benchmark as "name<TAB>nanoseconds" lines.
run() {
    "$1" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
        --benchmark_format=json "${@:3}" >"$work/run.json"
    jq -r '.benchmarks[] | select(.aggregate_name == "median") |
        "\(.run_name)\t\(if .time_unit == "ns" then .cpu_time
            elif .time_unit == "us" then .cpu_time * 1e3
            elif .time_unit == "ms" then .cpu_time * 1e6 else .cpu_time * 1e9 end)"' \
        "$work/run.json" >>"$2"
}

for round in $(seq "$rounds"); do
    echo "round $round of $rounds, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
    run "$before" "$work/before.tsv" "$@"
    run "$after" "$work/after.tsv" "$@"
done

# The median of each benchmark's figures in a file, in the order the benchmarks first appear.
medians() {
    awk -F'\t' '
        !($1 in count) { order[++names] = $1 }
        { values[$1, ++count[$1]] = $2 }
        END {
            for (i = 1; i <= names; ++i) {
                name = order[i]; n = count[name]
                for (j = 1; j <= n; ++j) sorted[j] = values[name, j]
                for (j = 2; j <= n; ++j)
                    for (k = j; k > 1 && sorted[k - 1] > sorted[k]; --k) {
                        t = sorted[k]; sorted[k] = sorted[k - 1]; sorted[k - 1] = t
                    }
                median = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
                printf "%s\t%s\n", name, median
            }
        }' "$1"
}

printf '%-52s %12s %12s %7s\n' benchmark "before (ns)" "after (ns)" ratio
medians "$work/before.tsv" >"$work/before.median"
medians "$work/after.tsv" >"$work/after.median"
awk -F'\t' '
    NR == FNR { order[++names] = $1; before[$1] = $2; next }
    { after[$1] = $2 }
    END {
        for (i = 1; i <= names; ++i) {
            name = order[i]
            printf "%-52s %12.2f %12.2f %7.3f\n", name, before[name], after[name],
                after[name] / before[name]
        }
    }' "$work/before.median" "$work/after.median"
