#!/usr/bin/env bash
# Installs the build into a fresh prefix and proves the result: every file in its place, a desktop
# entry that validates, and an installed program that shows its picture and icon from share/brewlio.
# Without share/brewlio the same checks must fail, so they cannot pass by accident.
# Usage: install.sh BUILD_DIR [CMAKE]
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
build=$1
cmake=${2:-cmake}
prefix="$WORK/prefix"

"$cmake" --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install failed: $(cat "$WORK/install.log")"
id=org.example.brewlio
for file in bin/brewlio share/brewlio/Cafe-PNG-Free-Download.png share/brewlio/brewlio.png \
            share/applications/$id.desktop share/icons/hicolor/256x256/apps/$id.png \
            share/metainfo/$id.metainfo.xml share/man/man1/brewlio.1.gz share/doc/brewlio/copyright; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/brewlio" ] || fail "bin/brewlio is not executable"

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
if ! grep -qx 'Exec=brewlio' "$entry" || ! grep -qx "Icon=$id" "$entry"; then
    fail "the desktop entry does not name the installed program and icon"
fi

# How much the pixels of a rectangle of the window differ: 0 for a plain background.
variation() {
    identify -format '%[fx:standard_deviation]' "$WORK/window.png[$1]"
}
# The title banner carries text once the window has been painted.
painted() {
    import -window "$WINDOW" "$WORK/window.png" 2>/dev/null \
        && awk -v v="$(variation "$(crop MAIN_TITLE "$menu_bar")")" 'BEGIN { exit !(v > 0.02) }'
}
# Runs the installed program until its window is painted; CANVAS is the variation over the picture's place.
look_at_installed_program() {
    start_brewlio "$prefix/bin/brewlio"
    menu_bar=$((HEIGHT - 500))
    wait_until 60 painted || fail "the window was never painted"
    CANVAS=$(variation "$(crop MAIN_CANVAS "$menu_bar")")
    ICON=$(xprop -len 8 -id "$WINDOW" _NET_WM_ICON)
    kill "$APP_PID"
    wait_for_brewlio_to_end
}

start_x
look_at_installed_program
awk -v v="$CANVAS" 'BEGIN { exit !(v > 0.05) }' || fail "the canvas is empty (variation $CANVAS)"
grep -q 'Icon (256 x 256)' <<<"$ICON" || fail "the window has not got the installed icon: $ICON"

rm -r "$prefix/share/brewlio"
look_at_installed_program
awk -v v="$CANVAS" 'BEGIN { exit !(v == 0) }' || fail "the canvas shows something without the picture ($CANVAS)"
! grep -q 'Icon (256 x 256)' <<<"$ICON" || fail "the window has an icon without share/brewlio"
echo "install test passed"
