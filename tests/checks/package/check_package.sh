#!/usr/bin/env bash
# Installs Balistrophe from a build folder into a temporary root and checks what a distribution
# would check: the desktop entry and the AppStream description pass their validators, the
# program is installed stripped and hardened, every theme icon has its folder's size, and the
# Debian package built from the same install rules carries the version, the recommendation of
# the Wayland plug-in, and passes lintian with no error and no warning.
#     check_package.sh <build folder> <version>
# CMAKE and CPACK name the programs to use, cmake and cpack from PATH by default.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: check_package.sh <build folder> <version>" >&2
    exit 2
fi
build_dir=$1
version=$2
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

for tool in "$cmake" "$cpack" desktop-file-validate appstreamcli lintian dpkg-deb readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check_package: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT

failures=0
fail() {
    echo "check_package: FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "== cmake --install --strip into a temporary root"
root=$work_dir/root
DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr --strip >"$work_dir/install.log"
share=$root/usr/share
program=$root/usr/bin/balistrophe

echo "== desktop-file-validate"
for entry in "$share"/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
done

echo "== appstreamcli validate"
# The home page address is the program's own and plain http, and so is the screenshot's there;
# everything else must be clean.
for metainfo in "$share"/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net --pedantic --strict \
        --override=url-not-secure=pedantic,screenshot-media-url-not-secure=pedantic \
        "$metainfo" || fail "appstreamcli rejects $(basename "$metainfo")"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$(basename "$metainfo") does not name release $version"
    # Software centres show the name in English unless a French one is asked for, the screenshot
    # and who makes the program.
    for line in '<name>Balistrophe</name>' '<name xml:lang="fr">Tir Balistrophe</name>' \
        '<developer_name>Balistrophe developers</developer_name>' \
        '<image type="source" width="790" height="496">http://balistrophe.example.org/docs/screenshot.png</image>'; do
        grep -qF -- "$line" "$metainfo" || fail "$(basename "$metainfo") lacks $line"
    done
done
for line in 'Name=Balistrophe' 'Name[fr]=Tir Balistrophe'; do
    grep -qxF -- "$line" "$share"/applications/org.example.balistrophe.desktop ||
        fail "the desktop entry lacks $line"
done
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli rejects the installed tree"

echo "== installed program"
sections=$(readelf -W -S "$program")
if grep -Eq '\.debug_|\.symtab|\.comment' <<<"$sections"; then
    fail "the installed program still has debug, symbol or comment sections"
fi
readelf -W -d "$program" | grep -q 'BIND_NOW\|FLAGS_1.*NOW' || fail "the program is not linked with -z now"
readelf -W -l "$program" | grep -q GNU_RELRO || fail "the program is not linked with -z relro"
symbols=$(readelf -W --dyn-syms "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -q '__[a-z0-9_]*_chk@' <<<"$symbols" || fail "the program uses no fortified function"
echo "installed program: $(stat -c %s "$program") bytes"

echo "== theme icons"
icons=("$share"/icons/hicolor/*/apps/balistrophe.png)
[ ${#icons[@]} -ge 8 ] || fail "only ${#icons[@]} theme icons are installed"
for icon in "${icons[@]}"; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    # The width and the height are the big-endian numbers at bytes 16 and 20 of a PNG.
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [ "${width}x${height}" = "$folder" ] || fail "the icon in $folder is ${width}x${height}"
done
scalable=$share/icons/hicolor/scalable/apps/balistrophe.svg
[ -f "$scalable" ] || fail "the scalable icon is not installed"
grep -q '<svg ' "$scalable" || fail "the scalable icon is not an SVG picture"

echo "== cpack"
package_dir=$work_dir/package
"$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$package_dir" >"$work_dir/cpack.log" ||
    { cat "$work_dir/cpack.log" >&2; fail "cpack failed"; exit 1; }
debs=("$package_dir"/*.deb)
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || fail "the package does not recommend qt6-wayland"

echo "== lintian"
# lintian advises against running as root, where it unpacks the package it checks; this is the
# package just built here, so as root it is told to go on (as another user it could not reach a
# build folder that only root may enter).
lintian_command=(lintian --pedantic --display-info --display-experimental --fail-on error,warning)
if [ "$(id -u)" -eq 0 ]; then
    lintian_command+=(--allow-root)
fi
status=0
"${lintian_command[@]}" "$deb" >"$work_dir/lintian.log" 2>&1 || status=$?
cat "$work_dir/lintian.log"
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings (status $status)"
# Hardening and stripping are checked at every level, also the pedantic and informative ones.
if grep -E 'hardening-|binary-has-unneeded-section|unstripped-binary' "$work_dir/lintian.log"; then
    fail "lintian finds the program not hardened or not stripped"
fi

if [ "$failures" -ne 0 ]; then
    echo "check_package: $failures checks failed" >&2
    exit 1
fi
echo "check_package: the installed files and the package are clean"
