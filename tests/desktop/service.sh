#!/usr/bin/env bash
# The real program in a real X server: F11 opens service mode full screen on the selected recipe,
# "+" and Down change what it shows, Right moves to the next recipe, and Escape goes back to the main
# window with that recipe selected, which Delete then removes from the database.
# Usage: service.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
brewlio=$1

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items VALUES(1, NULL, 'Non-Alcoholic', 'Latte', 'Pull the shots.
Steam the milk.', '2 shots espresso
150 ml milk', '2');
INSERT INTO Items VALUES(2, NULL, 'Non-Alcoholic', 'Mocha', 'Melt.', '20 g chocolate', '1');"

names() {
    sqlite3 -readonly -cmd '.timeout 5000' "$database" "SELECT name FROM Items ORDER BY id" 2>&1
}

# The service window's pixels, as a checksum.
picture() {
    import -window "$SERVICE" png:- 2>/dev/null | md5sum
}

changed_from() {
    [ "$(picture)" != "$1" ]
}

full_screen() {
    xprop -id "$SERVICE" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN
}

start_brewlio_on_desktop "$brewlio"

xdotool key F11
SERVICE=$(window_titled "Service Mode")
wait_until 30 full_screen || fail "service mode is not full screen: $(xprop -id "$SERVICE" _NET_WM_STATE)"
wait_until 30 active "$SERVICE" || fail "service mode did not become active"
shown=$(picture)
xdotool key plus
wait_until 30 changed_from "$shown" || fail "\"+\" changed nothing on screen"
shown=$(picture)
xdotool key Down
wait_until 30 changed_from "$shown" || fail "Down changed nothing on screen"
shown=$(picture)
xdotool key Right
wait_until 30 changed_from "$shown" || fail "Right changed nothing on screen"

xdotool key Escape
wait_until 30 no_window_titled "Service Mode" || fail "Escape did not leave service mode"
wait_until 30 active "$WINDOW" || fail "leaving service mode did not bring back the main window"
# The recipe service mode showed last is the selected one.
xdotool key Delete
wait_until 30 eval '[ "$(names)" = Latte ]' || fail "Delete after service mode left
$(names)"

xdotool key --clearmodifiers ctrl+q
wait_for_brewlio_to_end
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after Quit"
echo "service mode test passed"
