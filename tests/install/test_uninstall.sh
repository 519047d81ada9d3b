#!/usr/bin/env bash
# The uninstall target: installs the given build tree into a scratch DESTDIR, as a user's
# `cmake --install` would into the prefix, and checks that `--target uninstall` takes every
# installed file away again, with the folders only Stamplet uses, and leaves what was there
# before (a file of another program in a shared folder) alone.
#
# Usage: test_uninstall.sh BUILD_DIR
# The build tree's own install_manifest.txt (from a real install of it) is put back at the end.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
command -v cmake >/dev/null 2>&1 || {
    echo "SKIP: cmake is not installed" >&2
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

manifest=$build/install_manifest.txt
scratch=$(mktemp -d "${TMPDIR:-/tmp}/stamplet-uninstall.XXXXXX")
saved=""
if [ -e "$manifest" ]; then
    saved=$scratch.manifest
    cp -p "$manifest" "$saved"
fi
restore() {
    if [ -n "$saved" ]; then mv -f "$saved" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$scratch"
}
trap restore EXIT

root=$scratch/root
prefix=/usr
# Another program's icon in the shared hicolor tree, which the uninstall must leave.
other_icon=$root$prefix/share/icons/hicolor/48x48/apps/other-program.png
mkdir -p "$(dirname "$other_icon")"
echo other >"$other_icon"

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
installed=$(wc -l <"$manifest")
[ "$installed" -gt 10 ] || fail "the manifest lists only $installed files"
[ -x "$root$prefix/bin/stamplet" ] || fail "no $prefix/bin/stamplet after the install"
[ -n "$(find "$root" -path '*/gnome-shell/extensions/stamplet-pointer@*' -name metadata.json)" ] ||
    fail "no GNOME Shell extension after the install"

DESTDIR=$root cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1 ||
    fail "the uninstall target failed: $(cat "$scratch/uninstall.log")"

left=$(find "$root" -type f ! -path "$other_icon")
[ -z "$left" ] || fail "files left after the uninstall: $left"
[ -f "$other_icon" ] || fail "the uninstall removed another program's icon"
own_dirs=$(find "$root" -type d -name '*stamplet*')
[ -z "$own_dirs" ] || fail "Stamplet's own folders left after the uninstall: $own_dirs"

# A second run finds nothing to remove and still succeeds.
DESTDIR=$root cmake --build "$build" --target uninstall >"$scratch/uninstall2.log" 2>&1 ||
    fail "a second uninstall failed: $(cat "$scratch/uninstall2.log")"

echo "PASS: $installed installed files removed again"
