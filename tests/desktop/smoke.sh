#!/usr/bin/env bash
# The real program in a real X server: it starts on an empty data home, creates its database without
# loading libpq, shows the About text when asked from the keyboard, and ends with status 0 when Quit
# is clicked.
# Usage: smoke.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
brewlio=$1

start_x
start_wm
start_brewlio "$brewlio"

database="$XDG_DATA_HOME/brewlio/db/coffee.rsd"
[ -f "$database" ] || fail "no database at $database"
schema=$(sqlite3 "$database" "SELECT sql FROM sqlite_master WHERE type='table' AND name='Items'")
[ "$schema" = "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT)" ] \
    || fail "unexpected Items table: $schema"

# A start with this computer's book loads nothing that only a shared book needs.
! grep -q 'libpq\.so' "/proc/$APP_PID/maps" || fail "libpq was loaded for this computer's book"

# The title bar shows the title alone.
title=$(xprop -id "$WINDOW" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Mokkaroo"' ] || fail "title bar: $title"

# 800 x 500 below the menu bar, and the window manager is told that the size is fixed.
{ [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -gt 500 ]; } || fail "window is ${WIDTH}x$HEIGHT"
menu_bar=$((HEIGHT - 500))
hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
if ! grep -q "minimum size: 800 by $HEIGHT" <<<"$hints" || ! grep -q "maximum size: 800 by $HEIGHT" <<<"$hints"; then
    fail "the window can be resized: $hints"
fi
minimise_offered() {
    ACTIONS=$(xprop -id "$WINDOW" _NET_WM_ALLOWED_ACTIONS)
    grep -q _NET_WM_ACTION_MINIMIZE <<<"$ACTIONS"
}
wait_until 30 minimise_offered || fail "the window manager offers no minimise: $ACTIONS"
! grep -q _NET_WM_ACTION_MAXIMIZE <<<"$ACTIONS" || fail "the window manager offers maximise: $ACTIONS"

about_box_shown() {
    BOX=$(xdotool search --onlyvisible --name '^Brewlio$' | head -n1)
    [ -n "$BOX" ]
}
about_box_gone() {
    ! xdotool search --onlyvisible --name '^Brewlio$' >/dev/null
}
# The box's text is selectable: click into it, select all and copy, then read the clipboard back.
# Tried again until it holds, as the box may still be settling when it is first seen.
copied_about_text() {
    xdotool mousemove --window "$BOX" 40 20 click 1 key ctrl+a ctrl+c
    timeout 10 xclip -o -selection clipboard >"$WORK/clipboard" 2>/dev/null && cmp -s "$WORK/about" "$WORK/clipboard"
}
menu_open() {
    [ "$(xdotool search --onlyvisible --classname '^brewlio$' | wc -l)" -gt 1 ]
}

# Help > About Brewlio from the keyboard.
timeout 30 xdotool windowactivate --sync "$WINDOW" || fail "the window cannot be activated"
xdotool key --clearmodifiers alt+h
wait_until 30 menu_open || fail "Alt+H opened no menu"
xdotool key Return
wait_until 30 about_box_shown || fail "no About box"

printf 'Brewlio 1.0\nWritten by Tamsworth\nhttps://brewlio.example.org' >"$WORK/about"
wait_until 60 copied_about_text \
    || fail "About text differs: $(od -c "$WORK/clipboard" 2>/dev/null | head -n 8)"
xdotool key Return
wait_until 30 about_box_gone || fail "the About box did not close"

# Quit, at its place in the content area.
xdotool mousemove --window "$WINDOW" $((MAIN_QUIT[0] + MAIN_QUIT[2] / 2)) \
    $((menu_bar + MAIN_QUIT[1] + MAIN_QUIT[3] / 2)) click 1
wait_for_brewlio_to_end
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after Quit"
echo "smoke test passed"
