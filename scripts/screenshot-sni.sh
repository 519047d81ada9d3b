#!/usr/bin/env bash
# Renders what Stamplet's StatusNotifierItem publishes into docs/sni-properties.png: a panel
# strip drawn from the item's IconPixmap and XAyatanaLabel (as GNOME's AppIndicator extension
# and MATE draw them), the item's D-Bus properties and the menu a panel reads over
# com.canonical.dbusmenu. Runs the built program on a private X server and session bus.
# Usage: scripts/screenshot-sni.sh [BUILD_DIR]   (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$(realpath "${1:-build-test}")
export STAMPLET_BIN="$build/src/app/stamplet" STAMPLET_BUILD_DIR="$build"
[ -x "$STAMPLET_BIN" ] && [ -x "$build/tests/sni_test_watcher" ] ||
    { echo "build stamplet and sni_test_watcher in $build first" >&2; exit 1; }
output="$repo/docs/sni-properties.png"

source "$repo/tests/e2e/lib.sh"
source "$repo/tests/e2e/sni_lib.sh"

start_xvfb
start_session_bus
start_watcher
start_stamplet
wait_for_item
copy_text 1700000000
wait_for 10 label_is " 2023-11-14T22:13:20Z" || fail "the label did not show the value"

work="$E2E_TMP/shot"
mkdir -p "$work"

# The 22-pixel icon, from ARGB in network byte order to RGBA.
item_property IconPixmap | jq -r '
    .[] | select(.[0] == 22) | .[2] as $p
    | [range(0; $p | length; 4) as $i | $p[$i + 1], $p[$i + 2], $p[$i + 3], $p[$i]]
    | map("\\x" + ("0123456789abcdef"[(. / 16 | floor):(. / 16 | floor) + 1])
                + ("0123456789abcdef"[(. % 16):(. % 16) + 1])) | join("")' |
    while IFS= read -r bytes; do printf '%b' "$bytes"; done >"$work/icon.rgba"
label=$(item_property XAyatanaLabel | jq -r .)

font=DejaVu-Sans
mono=DejaVu-Sans-Mono
convert -size 22x22 -depth 8 "rgba:$work/icon.rgba" "$work/icon.png"
convert -background '#1e1e1e' -fill '#f0f0f0' -font "$font" -pointsize 15 \
    label:"$label" "$work/label.png"
convert -size 560x34 xc:'#1e1e1e' \
    -fill '#bdbdbd' -font "$font" -pointsize 13 -annotate +12+22 'Activities' \
    \( "$work/icon.png" \) -geometry +300+6 -composite \
    \( "$work/label.png" \) -gravity northwest -geometry +322+7 -composite \
    "$work/panel.png"

# The properties as busctl shows them, with the pixel arrays summarised.
sizes=$(item_property IconPixmap | jq -r '[.[] | "\(.[0])x\(.[1])"] | join(", ")')
tooltip=$(item_property ToolTip | jq -r '"(\"\(.[0])\", [\(.[1] | length) images], \"\(.[2])\", \"\(.[3])\")"')
properties=$(busctl --user introspect "$ITEM" /StatusNotifierItem "$SNI_INTERFACE" |
    awk 'NR == 1 || $2 == "property" {print}' |
    sed -E "s/^(\.IconPixmap +[^ ]+ +[^ ]+ +).*/\1ARGB32 images $sizes/" |
    sed -E "s/^(\.ToolTip +[^ ]+ +[^ ]+ +).*/\1${tooltip//\//\\/}/" |
    sed -E 's/ +emits-change//' | cut -c1-110 | sed -E 's/ +$//')
menu=$(menu_summary | awk -F'|' '{
    if ($2 == "separator") printf "  %s  ────────\n", $1;
    else if ($4 == "checkmark") printf "  %s  [%s] %s\n", $1, ($5 == "1" ? "x" : " "), $3;
    else printf "  %s  %s\n", $1, $3 }')

text="Bus name:  $ITEM
Object:    /StatusNotifierItem   (registered with org.kde.StatusNotifierWatcher)

$properties

Menu at /MenuBar (com.canonical.dbusmenu, GetLayout):
$menu"
# One label per line: ImageMagick's multi-line labels misjudge the height of long texts.
lines=()
index=0
while IFS= read -r line; do
    index=$((index + 1))
    if [ -z "${line// /}" ]; then
        convert -size 10x10 xc:white "$work/line.$index.png"
    else
        convert -background white -fill '#202020' -font "$mono" -pointsize 12 \
            label:"$line" "$work/line.$index.png"
    fi
    lines+=("$work/line.$index.png")
done <<<"$text"
convert -background white "${lines[@]}" -gravity northwest -append \
    -bordercolor white -border 14 "$work/properties.png"
convert -background white -fill '#202020' -font "$font" -pointsize 14 \
    label:"A panel that draws the label (GNOME AppIndicator extension, MATE) shows:" \
    -bordercolor white -border 14 "$work/caption.png"

mkdir -p "$(dirname "$output")"
convert -background white "$work/caption.png" \
    \( "$work/panel.png" -bordercolor white -border 14 \) "$work/properties.png" \
    -gravity northwest -append "$output"
echo "wrote $output"
