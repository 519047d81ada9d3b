#!/usr/bin/env bash
# Installs everything Stamplet needs to build, run and test on Debian 12.
# Usage: scripts/install-deps.sh [--runtime|--test|--icons|--pristine]
#   --runtime   what building and running the program needs
#   --test      that and what the tests need (the default)
#   --icons     the SVG rasteriser of scripts/icons/render.sh (only to change the icons)
#   --pristine  debootstrap, for scripts/test-pristine.sh (only to run that)
# The last two are tools for one script each and stay out of --test, so that the tests see
# what a minimal machine has.
set -euo pipefail

mode=${1:---test}

build_pkgs=(
  build-essential cmake pkg-config ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libgl-dev libvulkan-dev libxkbcommon-dev qt6-wayland
  libx11-dev libxi-dev libxfixes-dev libxcb1-dev libxcb-xfixes0-dev
  libwayland-dev libwayland-bin wayland-protocols
  # the catalogues: lupdate and lrelease with their CMake package, gettext's msgfmt for the GNOME
  # Shell extension's, and Qt's own translations of its dialogs
  qt6-l10n-tools qt6-tools-dev gettext qt6-translations-l10n
  fonts-dejavu-core tzdata
  file
)
test_pkgs=(
  # the font dialog's tests pick styles beyond Book and Bold (Oblique, Bold Italic)
  fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev ccache
  # the test command's check of every shell script
  shellcheck
  xvfb xauth xdotool xclip trayer xterm x11-utils imagemagick
  dbus dbus-x11 jq systemd time
  # runs both forms of the GNOME Shell extension outside the shell
  gjs
  sway foot wl-clipboard xwayland weston
  desktop-file-utils appstream dpkg-dev file fakeroot groff-base git
  # the real panels of the end-to-end tests, configured through GSettings (dconf) and xfconf
  gnome-shell gnome-shell-extension-appindicator xfce4-panel xfconf
  mate-panel mate-indicator-applet ayatana-indicator-application
  gsettings-desktop-schemas libglib2.0-bin dconf-gsettings-backend dconf-service
  # KDE Plasma: KWin with Xwayland, Plasma's shell with its default panel layout, Qt 5's
  # Wayland plugin (Plasma and Konsole are Qt 5 programs) and Konsole, a native Wayland terminal
  kwin-wayland plasma-workspace plasma-desktop qtwayland5 konsole
  # the description of KWin's fake input, which the tests' pointer and keys speak
  plasma-wayland-protocols
)

case "$mode" in
--runtime) pkgs=("${build_pkgs[@]}") ;;
--test) pkgs=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
--icons) pkgs=(librsvg2-bin) ;;
--pristine) pkgs=(debootstrap) ;;
*)
  echo "usage: $0 [--runtime|--test|--icons|--pristine]" >&2
  exit 2
  ;;
esac

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  if [ "${#sudo_cmd[@]}" -gt 0 ]; then
    echo "Installing ${#missing[@]} Debian package(s) with sudo apt-get (sudo may ask for your password): ${missing[*]}"
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
