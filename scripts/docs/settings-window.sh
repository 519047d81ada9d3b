#!/usr/bin/env bash
# Renders the settings window, as a new user first sees it, into docs/settings-window.png, or in
# German or French into docs/settings-window-de.png or -fr.png, from the catalogues the build
# compiled. Shows the real window on a private X server (Xvfb) with fresh settings, then saves
# what it paints.
# Usage: scripts/docs/settings-window.sh [--language de|fr] [BUILD_DIR]
#        (default: English, in the test preset's tree)
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
source scripts/lib/presets.sh
language=
if [ "${1:-}" = --language ]; then
    language=${2:?--language needs de or fr}
    shift 2
fi
build=$(realpath "${1:-$(preset_dir test)}")
tests="$build/tests/widget_tests"
[ -x "$tests" ] || { echo "build widget_tests in $build first" >&2; exit 1; }
case "$language" in
"")
    output="$repo/docs/settings-window.png"
    test_case=SettingsWindowControllerTest.PreviewPaintsThePillInTheTooltipColours
    ;;
de)
    output="$repo/docs/settings-window-de.png"
    test_case=SettingsWindowTranslationTest.GermanWindowShowsEveryTextWhole
    ;;
fr)
    output="$repo/docs/settings-window-fr.png"
    test_case=SettingsWindowTranslationTest.FrenchWindowShowsEveryTextWhole
    ;;
*)
    echo "no screenshot for the language $language (de or fr)" >&2
    exit 2
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/stamplet-shot.XXXXXX")
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

mkdir -p "$work/home" "$work/config" "$work/runtime" "$repo/docs"
chmod 700 "$work/runtime"
rm -f "$output"
env DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    ASAN_OPTIONS=detect_leaks=0 STAMPLET_SCREENSHOT="$output" \
    "$tests" --gtest_filter="$test_case"
[ -s "$output" ] || { echo "no screenshot was written" >&2; exit 1; }
echo "wrote $output"
