#!/usr/bin/env bash
# Installs the Debian packages that Balistrophe needs, when some are missing. Runs apt-get as
# root or through sudo; otherwise says what to install and fails.
#     install-deps.sh run     what building and running the program need (make run, make build)
#     install-deps.sh quick   that, and what the in-process tests need (make quick)
#     install-deps.sh test    that, and what every test needs (make test)
set -euo pipefail

usage="usage: install-deps.sh run|quick|test"
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }

# Building and running: the compiler, CMake, Qt, the X11 and xcb libraries (for the start-up's
# display check and the window manager's frame), fontconfig (read while Qt connects) and the
# font the window is laid out for.
run_packages=(g++ cmake make qt6-base-dev libx11-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core)
# The tests that need no X server: Python for the script that holds a display without a server,
# and for the rows that show that memcheck sees a leak, the memory checker, a private session bus
# and the X test extension that the smoke tests beside them are built with.
quick_packages=(python3 valgrind dbus libxtst-dev)
# Every test: an X server and a lister of its windows, window managers, the accessibility bus
# and a client of it, the screen reader Orca with a speech server and a sound library that can
# play to nowhere, the French locale's sources, the benchmarks, the style checkers, the package
# checkers, the SVG renderer that draws the theme icons, a second CPU, and the Windows cross
# compiler with the 64-bit wine that runs its programs. Then the desktops people use: GNOME's and
# KDE's managers on X (KWin with the decoration that draws its frame), the Wayland compositors
# that run headless (with Xwayland and Qt's Wayland plug-in, which the package recommends), and
# Qt's GTK theme with a dark desktop theme.
test_packages=(xvfb xauth x11-utils openbox xfwm4 dbus-x11 at-spi2-core orca
               speech-dispatcher speech-dispatcher-audio-plugins libao4 locales
               python3-pyatspi libbenchmark-dev clang-format clang-tidy lintian
               desktop-file-utils appstream librsvg2-bin g++-aarch64-linux-gnu qemu-user-static
               g++-mingw-w64-x86-64-win32 wine wine64
               mutter kwin-x11 kwin-style-breeze kwin-wayland weston xwayland qt6-wayland
               qt6-gtk-platformtheme gnome-themes-extra)

case $1 in
    run) packages=("${run_packages[@]}") ;;
    quick) packages=("${run_packages[@]}" "${quick_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${quick_packages[@]}" "${test_packages[@]}") ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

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

# apt-get's and dpkg's progress goes to a log, shown only when the installation fails.
echo "Installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! { "${run_as_root[@]}" apt-get update -o DPkg::Lock::Timeout=600 -qq &&
       "${run_as_root[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends \
           "${missing[@]}"; } </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps.sh: apt-get could not install ${missing[*]}" >&2
    exit 1
fi
