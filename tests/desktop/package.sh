#!/usr/bin/env bash
# Builds the Debian package from the build and proves it: lintian finds no error and no warning,
# the menu entry and the AppStream metainfo validate, and, run as root, apt installs it, the
# installed program tells its version and speaks English and, when the desktop asks for it, German,
# and apt removes it again.
# Usage: package.sh BUILD_DIR [CPACK]
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
build=$(cd "$1" && pwd)
cpack=${2:-cpack}
id=org.example.brewlio

(cd "$build" && "$cpack" -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || fail "cpack failed: $(cat "$WORK/cpack.log")"
debs=("$WORK"/package/brewlio_*_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -s "${debs[0]}" ]; } || fail "no single package in $WORK/package: ${debs[*]}"
deb=${debs[0]}

lintian --fail-on error,warning "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"

dpkg-deb -x "$deb" "$WORK/root"
for file in usr/bin/brewlio usr/share/man/man1/brewlio.1.gz usr/share/doc/brewlio/copyright \
            usr/share/doc/brewlio/changelog.gz usr/share/icons/hicolor/256x256/apps/$id.png; do
    [ -s "$WORK/root/$file" ] || fail "not in the package: $file"
done
desktop-file-validate "$WORK/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/$id.metainfo.xml" >"$WORK/appstream.log" 2>&1 \
    || fail "appstreamcli rejects the metainfo: $(cat "$WORK/appstream.log")"

if [ "$(id -u)" -ne 0 ]; then
    echo "package built and checked; installing it needs root, so that step is skipped"
    exit 0
fi
if dpkg-query -W -f='${Status}' brewlio 2>/dev/null | grep -q "install ok installed"; then
    echo "package built and checked; brewlio is installed on this computer already, so it is left alone"
    exit 0
fi
removed() {
    apt-get remove -y -qq --purge brewlio >"$WORK/remove.log" 2>&1 || true
}
trap 'removed; stop_all' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$WORK/apt.log" 2>&1 \
    || fail "apt-get cannot install the package: $(cat "$WORK/apt.log")"
version=$(/usr/bin/brewlio --version) || fail "brewlio --version failed"
[ "$version" = "Brewlio 1.0" ] || fail "brewlio --version says: $version"

# Ctrl+N opens the edit dialog, whose title is the program's own in the desktop's language.
opens_new_recipe_titled() {
    start_brewlio /usr/bin/brewlio
    timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"
    xdotool key --clearmodifiers ctrl+n
    window_titled "$1" >/dev/null
    kill "$APP_PID"
    wait_for_brewlio_to_end
}

start_x
start_wm
export LANG=C.UTF-8
unset LC_ALL LC_MESSAGES
LANGUAGE=en opens_new_recipe_titled "Mokkaroo - Edit recipe"
LANGUAGE=de opens_new_recipe_titled "Mokkaroo - Rezept bearbeiten"

removed
[ ! -e /usr/bin/brewlio ] || fail "apt-get left /usr/bin/brewlio behind: $(cat "$WORK/remove.log")"
echo "package test passed"
