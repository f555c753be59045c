#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Balistrophe need, when some
# are missing. Runs apt-get as root or through sudo; otherwise says what to install.
set -euo pipefail

# Building and running: the compiler, CMake, Qt, the X connection library (for the window
# manager's frame) and the font the window is laid out for.
packages=(g++ cmake make qt6-base-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core)
# Testing: an X server and a lister of its windows, window managers, the accessibility bus and a
# client of it, the screen reader Orca with a speech server and a sound library that can play to
# nowhere, the French locale's sources, the memory checker, the benchmarks, the style checkers,
# the package checkers, the SVG renderer that draws the theme icons, and a second CPU.
# The desktops people use: GNOME's and KDE's managers on X (KWin with the decoration that draws
# its frame), the Wayland compositors that run headless (with Xwayland and Qt's Wayland plugin),
# and Qt's GTK theme with a dark desktop theme.
packages+=(xvfb xauth x11-utils libx11-dev libxtst-dev openbox xfwm4 dbus dbus-x11 at-spi2-core orca
           speech-dispatcher speech-dispatcher-audio-plugins libao4 locales
           python3-pyatspi valgrind libbenchmark-dev clang-format clang-tidy lintian
           desktop-file-utils appstream librsvg2-bin g++-aarch64-linux-gnu qemu-user-static
           mutter kwin-x11 kwin-style-breeze kwin-wayland weston xwayland qt6-wayland
           qt6-gtk-platformtheme gnome-themes-extra)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "Balistrophe needs these packages, and this system has no apt-get: ${missing[*]}" >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    run_as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run_as_root=(sudo -n)
else
    echo "Balistrophe needs these packages; install them as root, then run make again:" >&2
    echo "    apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -o DPkg::Lock::Timeout=600 -qq </dev/null
"${run_as_root[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "${missing[@]}" </dev/null
