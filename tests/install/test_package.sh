#!/usr/bin/env bash
# The install test: builds the Debian package from a Release tree of its own, checks its
# contents and control data, installs it, and runs the installed program the way a user would:
# `stamplet decode`, `stamplet --version`, and the launcher entry's command under Xvfb.
#
# The package is never built from the sanitizer tree the other tests use: that binary needs the
# ASan runtime and would not be what users get.
#
# Where it installs:
#   - as root, with no stamplet package installed yet (the CI machine): for real, with
#     `apt-get install ./stamplet_*.deb`, so that apt resolves the computed Depends, dpkg runs
#     its triggers, and the program runs from /usr/bin exactly as after a user's install. The
#     package is purged again at the end.
#   - otherwise (a developer's own account, or a machine where the user installed Stamplet
#     themselves): unpacked into a scratch root with `dpkg-deb -x` and run against the system's
#     libraries, after `apt-get --simulate` has checked that apt could satisfy its Depends.
#     STAMPLET_INSTALL_MODE=scratch forces this mode.
#
# Then it starts the program from the launcher entry's command under Xvfb with an XEmbed tray,
# waits for its icon, and checks that "Launch at login" writes an autostart entry for the
# installed binary.
#
# Environment: STAMPLET_SOURCE_DIR (default: this checkout), STAMPLET_BUILD_DIR (the test build
# tree; the package tree goes in its install-test/ folder), STAMPLET_PKG_BUILD_DIR (another
# Release tree to package instead, such as build-pkg), STAMPLET_PKG_JOBS (default 2),
# STAMPLET_PKG_GENERATOR (the CMake generator of the package tree; default: CMake's own choice).
#
# A tool it needs that is not installed skips the test (exit status 77).
set -euo pipefail

missing=()
for tool in cmake cpack dpkg-deb dpkg-shlibdeps dpkg-query apt-get appstreamcli \
    desktop-file-validate groff gzip file readelf Xvfb xdpyinfo xdotool xwininfo xprop trayer; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    echo "SKIP: not installed: ${missing[*]}" >&2
    exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
source_dir=${STAMPLET_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
test_build_dir=${STAMPLET_BUILD_DIR:-$source_dir/build-test}
work=$test_build_dir/install-test
pkg_build=${STAMPLET_PKG_BUILD_DIR:-$work/build}
jobs=${STAMPLET_PKG_JOBS:-2}

app_id=io.github.stamplet.Stamplet
icon_sizes=(16 22 24 32 48 64 128 256)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

# ---- Build the package ----------------------------------------------------------------------
mkdir -p "$work"
step "building the Release tree in $pkg_build"
started=$SECONDS
generator=()
if [ -n "${STAMPLET_PKG_GENERATOR:-}" ]; then
    generator=(-G "$STAMPLET_PKG_GENERATOR")
fi
cmake -S "$source_dir" -B "$pkg_build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DSTAMPLET_BUILD_TESTS=OFF -DSTAMPLET_BUILD_BENCHMARKS=OFF -DSTAMPLET_BUILD_FUZZERS=OFF \
    -DSTAMPLET_SANITIZE=OFF -DSTAMPLET_WERROR=OFF >"$work/configure.log" 2>&1 ||
    {
        cat "$work/configure.log" >&2
        fail "configuring the Release tree failed"
    }
cmake --build "$pkg_build" -j"$jobs" 2>&1 | tee "$work/build.log"
# Warnings are errors in the test tree, which is the gate for them. Here they are only shown:
# the optimiser adds its own at -O3 (-Wnull-dereference above all, often without cause), and a
# user's package must not fail to build over one.
if grep -q 'warning:' "$work/build.log"; then
    echo "note: the Release build gave $(grep -c 'warning:' "$work/build.log") warning(s), see above" >&2
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$pkg_build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the Release tree's cache"

rm -f "$pkg_build"/stamplet_*.deb
(cd "$pkg_build" && cpack -G DEB >cpack.log 2>&1) || {
    cat "$pkg_build/cpack.log" >&2
    fail "cpack failed"
}
deb=$pkg_build/stamplet_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack did not make $(basename "$deb"); it made: $(ls "$pkg_build"/*.deb 2>/dev/null)"
echo "built $(basename "$deb") in $((SECONDS - started)) s"

# ---- Control data ---------------------------------------------------------------------------
step "checking the control data"
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }

expect_field() {
    local name=$1 expected=$2 actual
    actual=$(field "$name")
    [ "$actual" = "$expected" ] || fail "$name is '$actual', expected '$expected'"
}
expect_field Package stamplet
expect_field Version "$version"
expect_field Architecture amd64
expect_field Section utils
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
grep -q 'ISO-8601' <<<"${description%%$'\n'*}" || fail "the Description has no useful synopsis"
[ "$(wc -l <<<"$description")" -gt 2 ] || fail "the Description has no extended text"

depends=$(field Depends)
# A versioned Qt dependency shows that dpkg-shlibdeps computed the list from the binary.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6; do
    [[ ", $depends" == *", $package (>= "* ]] ||
        fail "Depends lacks a versioned $package (computed by dpkg-shlibdeps): $depends"
done
# Not seen by dpkg-shlibdeps, so listed by hand: Qt's SVG plugins, loaded at run time, and the
# theme whose index makes panels find the icons by name.
for package in libqt6svg6 hicolor-icon-theme; do
    [[ ", $depends," == *", $package,"* || ", $depends" == *", $package ("* ]] ||
        fail "Depends lacks $package: $depends"
done

# ---- Contents -------------------------------------------------------------------------------
step "checking the contents"
listing=$(dpkg-deb -c "$deb")
paths=$(awk '{print $6}' <<<"$listing")

expected_files=(
    ./usr/bin/stamplet
    ./usr/share/applications/stamplet.desktop
    "./usr/share/metainfo/$app_id.metainfo.xml"
    ./usr/share/icons/hicolor/scalable/apps/stamplet.svg
    ./usr/share/icons/hicolor/scalable/apps/stamplet-symbolic.svg
    ./usr/share/icons/hicolor/scalable/apps/stamplet-ready-symbolic.svg
    ./usr/share/icons/hicolor/scalable/apps/stamplet-copied-symbolic.svg
    ./usr/share/man/man1/stamplet.1.gz
    ./usr/share/doc/stamplet/copyright
    ./usr/share/gnome-shell/extensions/stamplet-pointer@stamplet.github.io/metadata.json
    ./usr/share/gnome-shell/extensions/stamplet-pointer@stamplet.github.io/extension.js
)
# Every icon as PNG in every size as well: GTK panels draw these where gdk-pixbuf has no SVG
# loader, as on a minimal install.
for size in "${icon_sizes[@]}"; do
    for icon in stamplet stamplet-symbolic stamplet-ready-symbolic stamplet-copied-symbolic; do
        expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")
    done
done
for path in "${expected_files[@]}"; do
    grep -qxF "$path" <<<"$paths" || fail "the package lacks $path"
done
grep -qx '\./usr/lib/\([^/]*/\)\?stamplet/libstamplet-tray\.so' <<<"$paths" ||
    fail "the package lacks the tray library under /usr/lib/stamplet (or its multiarch folder)"

# Only regular files and directories under /usr, owned by root, with packaging permissions.
while read -r mode owner _ _ _ path _; do
    case "$path" in ./ | ./usr/ | ./usr/*) ;; *) fail "the package puts $path outside /usr" ;; esac
    case "$path" in ./usr/local/*) fail "the package puts $path under /usr/local" ;; esac
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case "$mode" in
    d*) [ "$mode" = drwxr-xr-x ] || fail "directory $path has mode $mode" ;;
    -*)
        if [ "$path" = ./usr/bin/stamplet ]; then
            [ "$mode" = -rwxr-xr-x ] || fail "$path has mode $mode"
        else
            [ "$mode" = -rw-r--r-- ] || fail "$path has mode $mode"
        fi
        ;;
    *) fail "unexpected entry $mode $path" ;;
    esac
done <<<"$listing"

# ---- Unpack: what the files themselves say --------------------------------------------------
root=$work/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
unpacked_bin=$root/usr/bin/stamplet

step "checking the binary"
file -b "$unpacked_bin" | grep -q 'ELF 64-bit.*x86-64' || fail "not an x86-64 program: $(file -b "$unpacked_bin")"
file -b "$unpacked_bin" | grep -q ', stripped' || fail "the packaged binary is not stripped"
if readelf -d "$unpacked_bin" | grep -Eq 'R(UN)?PATH'; then
    fail "the packaged binary carries a run path: $(readelf -d "$unpacked_bin" | grep -E 'R(UN)?PATH')"
fi
if grep -qaF "$source_dir" "$unpacked_bin"; then
    fail "the packaged binary refers to the source or build directory"
fi

step "checking the GNOME Shell extension"
# The form the package ships is the one this machine's GNOME Shell loads (legacy for 43 and 44).
extension_metadata=$root/usr/share/gnome-shell/extensions/stamplet-pointer@stamplet.github.io/metadata.json
if command -v gnome-shell >/dev/null 2>&1 && command -v jq >/dev/null 2>&1; then
    shell_major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    jq -e --arg v "$shell_major" '."shell-version" | index($v) != null' "$extension_metadata" \
        >/dev/null || fail "the packaged extension is not for GNOME Shell $shell_major: $(jq -c \
        '."shell-version"' "$extension_metadata")"
fi

step "checking the man page"
man_page=$root/usr/share/man/man1/stamplet.1.gz
gzip -t "$man_page"
man_title=$(zcat "$man_page" | grep -m1 '^\.TH ')
grep -qF "\"Stamplet $version\"" <<<"$man_title" || fail "the man page is for another version: $man_title"
groff_warnings=$(zcat "$man_page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
[ -z "$groff_warnings" ] || fail "the man page does not format cleanly: $groff_warnings"

step "validating the unpacked tree with appstreamcli validate-tree"
# Beyond the metainfo itself: its launchable desktop entry and its icon must be in the package.
appstreamcli validate-tree --no-net "$root/usr"

# ---- Install --------------------------------------------------------------------------------
mode=${STAMPLET_INSTALL_MODE:-}
if [ -z "$mode" ]; then
    if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' stamplet 2>/dev/null | grep -q 'ok installed'; then
        mode=system
    else
        mode=scratch
    fi
fi

export DEBIAN_FRONTEND=noninteractive
apt_lock_wait=(-o DPkg::Lock::Timeout=300)
case "$mode" in
system)
    # Two test runs on one machine must not install and purge under each other's feet.
    lock_dir=/run/lock
    [ -d "$lock_dir" ] || lock_dir=/tmp
    exec 9>"$lock_dir/stamplet-install-test.lock"
    flock 9
    purge_package() { apt-get purge -y -qq "${apt_lock_wait[@]}" stamplet >/dev/null 2>&1 || true; }
    trap purge_package EXIT
    step "installing with apt-get install $deb"
    apt-get install -y -qq --no-install-recommends "${apt_lock_wait[@]}" "$deb"
    dpkg-query -W -f='${Status}' stamplet | grep -q 'install ok installed' || fail "dpkg does not list stamplet as installed"
    prefix=""
    ;;
scratch)
    step "checking that apt can satisfy the Depends"
    apt-get install --simulate --no-install-recommends "$deb" >"$work/apt-simulate.log" 2>&1 || {
        cat "$work/apt-simulate.log" >&2
        fail "apt could not install the package"
    }
    step "unpacked into the scratch root $root"
    prefix=$root
    ;;
*) fail "STAMPLET_INSTALL_MODE must be system or scratch, not '$mode'" ;;
esac

installed_bin=$prefix/usr/bin/stamplet
desktop_file=$prefix/usr/share/applications/stamplet.desktop
metainfo_file=$prefix/usr/share/metainfo/$app_id.metainfo.xml
[ -x "$installed_bin" ] || fail "$installed_bin is missing after the install"
if [ "$mode" = system ]; then
    [ "$(command -v stamplet)" = /usr/bin/stamplet ] || fail "stamplet on PATH is $(command -v stamplet)"
    # Container images often tell dpkg to leave man pages out (path-exclude); then there is
    # nothing for man to find.
    if command -v man >/dev/null && [ -e /usr/share/man/man1/stamplet.1.gz ]; then
        [ "$(man -w stamplet)" = /usr/share/man/man1/stamplet.1.gz ] || fail "man does not find stamplet(1)"
    fi
fi

# ---- Run the installed program --------------------------------------------------------------
# The installed program must run from the system's libraries alone.
run_installed() { env -u LD_LIBRARY_PATH -u LD_PRELOAD "$installed_bin" "$@"; }

step "stamplet decode 1700000000"
status=0
output=$(run_installed decode 1700000000) || status=$?
[ "$status" -eq 0 ] || fail "decode exited with $status"
[ "$output" = 2023-11-14T22:13:20Z ] || fail "decode printed '$output'"

step "stamplet --version"
status=0
output=$(run_installed --version) || status=$?
[ "$status" -eq 0 ] || fail "--version exited with $status"
grep -qF "$version" <<<"$output" || fail "--version printed '$output', not version $version"

# ---- Desktop entry and metainfo -------------------------------------------------------------
step "validating the desktop entry and the metainfo"
desktop-file-validate "$desktop_file"
appstreamcli validate --no-net "$metainfo_file"

desktop_key() { sed -n "s/^$1=//p" "$desktop_file" | head -n1; }
[ "$(desktop_key Exec)" = stamplet ] || fail "Exec is '$(desktop_key Exec)'"
[ "$(desktop_key Icon)" = stamplet ] || fail "Icon is '$(desktop_key Icon)'"
# The windows announce WM_CLASS "stamplet": launchers match them to the entry through this key.
[ "$(desktop_key StartupWMClass)" = stamplet ] || fail "StartupWMClass is '$(desktop_key StartupWMClass)'"
grep -qF '<launchable type="desktop-id">stamplet.desktop</launchable>' "$metainfo_file" ||
    fail "the metainfo does not name stamplet.desktop as its launchable"
grep -qF "<id>$app_id</id>" "$metainfo_file" || fail "the metainfo's id is not $app_id"
grep -qF "<release version=\"$version\"" "$metainfo_file" || fail "the metainfo has no release $version"

# ---- Start from the launcher entry ----------------------------------------------------------
step "starting the program from its launcher entry under Xvfb and trayer"
export STAMPLET_BIN=$installed_bin
# shellcheck source=tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"
if [ "$mode" = system ]; then
    # lib.sh installs its own EXIT trap; keep purging the package as well.
    trap 'e2e_cleanup; purge_package' EXIT
fi
start_xvfb 1280x800x24
start_tray

# Run the entry's Exec line the way a launcher does: split into words, the program found on PATH.
read -r -a exec_words <<<"$(desktop_key Exec)"
PATH="$prefix/usr/bin:$PATH" env -u LD_LIBRARY_PATH -u LD_PRELOAD "${exec_words[@]}" \
    >"$E2E_TMP/stamplet.out" 2>"$E2E_TMP/stamplet.err" &
STAMPLET_PID=$!
E2E_PIDS+=("$STAMPLET_PID")

wait_for_tray_icon
kill -0 "$STAMPLET_PID" 2>/dev/null || fail "the installed program exited early"

# "Launch at login" (fourth from the bottom of the menu) must start the installed binary, not a
# build tree's.
step "Launch at login from the installed program"
entry=$XDG_CONFIG_HOME/autostart/stamplet.desktop
choose_menu_item Up Up Up Up
wait_for 10 test -f "$entry" || fail "Launch at login wrote no autostart entry"
grep -qxF "Exec=$installed_bin" "$entry" || fail "the autostart entry does not start $installed_bin: $(grep Exec "$entry")"
desktop-file-validate "$entry"
kill -TERM "$STAMPLET_PID"
# Waited for here, not in a command substitution: a subshell cannot wait for this shell's child.
status=0
wait "$STAMPLET_PID" || status=$?
[ "$status" -eq 0 ] || fail "the installed program exited with $status after SIGTERM"

echo "PASS: $(basename "$deb") ($mode install) in $((SECONDS - started)) s"
