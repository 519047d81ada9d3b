# shellcheck shell=bash
# The build trees of CMakePresets.json, which is the one place that names their folders. Source
# it from the repository's root, once cmake is installed.

# preset_dir PRESET: prints the folder of PRESET's tree.
preset_dir() {
    cmake -D "PRESET=$1" -P "$(dirname "${BASH_SOURCE[0]}")/preset_dir.cmake"
}

# use_preset PRESET [DIR]: the arguments for PRESET's tree, or for a tree configured by PRESET in
# DIR when DIR is given and not empty: PRESET_CONFIGURE for `cmake`, PRESET_BUILD for
# `cmake --build`, PRESET_TEST for `ctest` (the test preset only), and the folder in PRESET_DIR.
# shellcheck disable=SC2034 # the variables are the result, read by the scripts that source this
use_preset() {
    local preset=$1 dir=${2:-}
    if [ -n "$dir" ]; then
        PRESET_CONFIGURE=(--preset "$preset" -B "$dir")
        PRESET_BUILD=("$dir")
        PRESET_TEST=(--preset "$preset" --test-dir "$dir")
        PRESET_DIR=$dir
    else
        PRESET_CONFIGURE=(--preset "$preset")
        PRESET_BUILD=(--preset "$preset")
        PRESET_TEST=(--preset "$preset")
        PRESET_DIR=$(preset_dir "$preset")
    fi
}
