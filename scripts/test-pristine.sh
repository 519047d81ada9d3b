#!/usr/bin/env bash
# Runs the README's test command, scripts/test.sh, on a pristine Debian 12: a root made with
# `debootstrap --variant=minbase bookworm`, with git and nothing else added, the current commit
# cloned into /root (mode 0700, as Debian makes home folders) and entered with chroot. That is
# the machine a new contributor or a packager starts from; a developer's own machine has
# gathered packages and settings that hide what such a machine lacks.
#
# Usage, as root (it asks sudo otherwise): scripts/test-pristine.sh [OPTIONS] [-- TEST ARGS]
#   --dir DIR     where the root, the cache and the logs go (default: /var/tmp/stamplet-pristine;
#                 it needs about 4 GB)
#   --cache       keep the bootstrapped root (with git), apt's downloads and a compiler cache
#                 in DIR/cache, and start from them when they are there: a rerun skips
#                 debootstrap and the downloads, and compiles only what changed
#   --keep        leave the root in DIR/root afterwards, to look inside
#   --mirror URL  the Debian mirror (default: http://deb.debian.org/debian)
# TEST ARGS go to scripts/test.sh and from it to ctest, for example `-- -R e2e.test_xfce`.
# Only committed work is tested: the clone is of HEAD. The exit status is scripts/test.sh's.
# Logs: DIR/test.log (everything scripts/test.sh printed) and DIR/LastTest.log (ctest's).
set -euo pipefail

usage() {
    sed -n '/^# Usage/,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
}

checkout=$(cd "$(dirname "$0")/.." && pwd)
dir=/var/tmp/stamplet-pristine
use_cache=0
keep=0
mirror=http://deb.debian.org/debian
args=("$@")
while (($# > 0)); do
    case "$1" in
    --dir) dir=${2:?--dir needs a folder}; shift 2 ;;
    --cache) use_cache=1; shift ;;
    --keep) keep=1; shift ;;
    --mirror) mirror=${2:?--mirror needs a URL}; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
    esac
done
test_args=("$@")

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "test-pristine.sh: run it as root" >&2; exit 1; }
    exec sudo -- "$0" "${args[@]}"
fi

# Run through sudo, root reads a checkout that another user owns, which git refuses by default.
git_checkout() { git -c safe.directory='*' -C "$checkout" "$@"; }
commit=$(git_checkout rev-parse HEAD)
if [ -n "$(git_checkout status --porcelain --untracked-files=no)" ]; then
    echo "note: uncommitted changes are not tested; the clone is of $commit" >&2
fi
command -v debootstrap >/dev/null || "$checkout/scripts/install-deps.sh" --pristine

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
root=$dir/root
cache=$dir/cache
base_tarball=$cache/bookworm-minbase-git.tar
started=$SECONDS

step() { echo "== [$((SECONDS - started)) s] $*"; }

# ---- Mounts and cleaning up -----------------------------------------------------------------
mounts_under_root() {
    # Deepest first, so that each is unmounted before the one it sits on; the root itself last.
    findmnt -rn -o TARGET | awk -v root="$root" '$0 == root || index($0, root "/") == 1' | sort -r
}

# Processes left inside the root (a test's daemon that outlived it) would keep its mounts busy.
end_processes_in_root() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
}

unmount_all() {
    local target
    end_processes_in_root
    for target in $(mounts_under_root); do
        umount "$target" 2>/dev/null || umount --lazy "$target" ||
            echo "test-pristine.sh: cannot unmount $target" >&2
    done
}

remove_root() {
    [ -d "$root" ] || return 0
    unmount_all
    if [ -n "$(mounts_under_root)" ]; then
        echo "test-pristine.sh: $root still has mounts; not removing it" >&2
        return 1
    fi
    # --one-file-system: never into anything still mounted below the root.
    rm -rf --one-file-system "$root"
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    unmount_all
    if ((keep)); then
        echo "the root stays in $root, without its mounts"
    else
        remove_root || true
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The environment of a root login, and what --cache adds.
cache_env=()
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "${cache_env[@]}" "$@"
}

# ---- The pristine root ----------------------------------------------------------------------
# A root left by an earlier run (--keep, or one that was killed) is not pristine.
remove_root

bootstrap() {
    step "debootstrap --variant=minbase bookworm $root"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 || {
        tail -n 20 "$dir/debootstrap.log" >&2
        echo "test-pristine.sh: debootstrap failed; see $dir/debootstrap.log" >&2
        exit 1
    }
    # The suites of a Debian 12 install: its updates and security updates too.
    local security=http://deb.debian.org/debian-security
    [ "$mirror" = http://deb.debian.org/debian ] || security=${STAMPLET_SECURITY_MIRROR:-$security}
    cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    step "adding git"
    in_root apt-get update -qq
    in_root apt-get install -y -qq --no-install-recommends git >"$dir/git-install.log" 2>&1 || {
        tail -n 20 "$dir/git-install.log" >&2
        exit 1
    }
    in_root apt-get clean
}

if ((use_cache)) && [ -f "$base_tarball" ]; then
    step "unpacking the cached root $base_tarball"
    mkdir -p "$root"
    tar -xpf "$base_tarball" -C "$root"
else
    bootstrap
    if ((use_cache)); then
        step "keeping the root for the next run in $base_tarball"
        mkdir -p "$cache"
        tar -cpf "$base_tarball.part" -C "$root" . && mv "$base_tarball.part" "$base_tarball"
    fi
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Nothing a package installs starts as a service: there is no init in a chroot, and a daemon
# started there would outlive the run.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 0755 "$root/usr/sbin/policy-rc.d"

# ---- The clone ------------------------------------------------------------------------------
step "cloning $commit into /root/stamplet"
chmod 0700 "$root/root"
git_checkout bundle create "$root/root/stamplet.bundle" HEAD 2>/dev/null
in_root git clone -q /root/stamplet.bundle /root/stamplet
in_root git -C /root/stamplet checkout -q --detach "$commit"
rm -f "$root/root/stamplet.bundle"

# ---- What the tests need mounted ------------------------------------------------------------
# The root itself is a mount point, as / is on a booted machine: `unshare --mount` (the full-disk
# test's own mount namespace) refuses a root that is not. proc for ps, the sanitizers and GNOME
# Shell; sys with the host's cgroup folders below it, without which busctl knows no process of
# a bus name ("Failed to get credentials: No medium found"); the host's device nodes and its
# pseudo terminals; and fresh, empty tmpfs for /dev/shm, /tmp and /run, as a booted machine has.
step "mounting the root, proc, sys, dev, dev/pts, dev/shm, tmp and run"
mount --bind "$root" "$root"
mount --make-private "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
mount -t tmpfs -o mode=0755,nosuid,nodev run "$root/run"
mkdir -m 1777 "$root/run/lock"
if ((use_cache)); then
    mkdir -p "$cache/apt-archives/partial"
    mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
    # Every CMake tree compiles through ccache (installed by scripts/test.sh), its cache kept
    # here: CMake takes the launcher from these variables when a tree is configured.
    mkdir -p "$cache/ccache" "$root/root/.ccache"
    mount --bind "$cache/ccache" "$root/root/.ccache"
    cache_env=(CCACHE_DIR=/root/.ccache CMAKE_C_COMPILER_LAUNCHER=ccache
        CMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# ---- The test command -----------------------------------------------------------------------
step "running scripts/test.sh ${test_args[*]} in the root (log: $dir/test.log)"
tests_started=$SECONDS
set +e
in_root /bin/bash -c 'cd /root/stamplet && exec scripts/test.sh "$@"' test.sh "${test_args[@]}" \
    2>&1 | tee "$dir/test.log"
status=${PIPESTATUS[0]}
set -e
# The test tree is the test preset's; cmake is in the root once scripts/test.sh installed it.
if test_tree=$(in_root cmake -D PRESET=test -P /root/stamplet/scripts/lib/preset_dir.cmake 2>/dev/null); then
    cp "$root$test_tree/Testing/Temporary/LastTest.log" "$dir/LastTest.log" 2>/dev/null || true
fi

echo
step "scripts/test.sh ended with status $status after $((SECONDS - tests_started)) s" \
    "($((SECONDS - started)) s in all)"
grep -E '^[0-9]+% tests passed|^The following tests|^[[:space:]]+[0-9]+ - ' "$dir/test.log" || true
exit "$status"
