# Shared pieces of the tooltip latency scripts. Source it from scripts/ after `cd` to the
# repository's root.

# build_latency_program [TEST_TOOL...]: unless STAMPLET_BIN names a program already, builds an
# optimised Stamplet (and the given test tools) in build-latency and exports STAMPLET_BIN and
# STAMPLET_BUILD_DIR.
build_latency_program() {
    local root=$PWD tests=OFF
    [ "$#" -eq 0 ] || tests=ON
    if [ -z "${STAMPLET_BIN:-}" ]; then
        cmake -S . -B build-latency -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DSTAMPLET_BUILD_TESTS="$tests" -DSTAMPLET_BUILD_BENCHMARKS=OFF >/dev/null
        cmake --build build-latency --target stamplet "$@" >/dev/null
        export STAMPLET_BIN=$root/build-latency/src/app/stamplet
        export STAMPLET_BUILD_DIR=$root/build-latency
    fi
    export STAMPLET_BUILD_DIR=${STAMPLET_BUILD_DIR:-$root/build-latency}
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
