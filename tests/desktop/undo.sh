#!/usr/bin/env bash
# The real program in a real X server: a recipe that another program stored with numbers, a blob and
# a date in its columns is deleted with the Delete button, then brought back with Edit > Undo from the
# keyboard. The database must hold it again byte for byte, types included, with its id.
# Usage: undo.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
brewlio=$1

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items VALUES(7, '2024-02-30', 'Non-Alcoholic', 'Latte', 'Steam.', x'00ff4d696c6b', 2);
INSERT INTO Items VALUES(9, NULL, 'Non-Alcoholic', 'Mocha', NULL, 'Chocolate', '1');"

# Every column of every row with its type and bytes.
rows() {
    sqlite3 -readonly -cmd '.timeout 5000' "$database" \
        "SELECT id, typeof(date), hex(date), typeof(category), hex(category), typeof(name), hex(name),
                typeof(preparation), hex(preparation), typeof(ingredients), hex(ingredients),
                typeof(yield), hex(yield) FROM Items ORDER BY id" 2>&1
}

holds() {
    [ "$(rows)" = "$1" ]
}

# Clicks the middle of a control of the main window: LEFT TOP WIDTH HEIGHT in its content area.
click() {
    wait_until 30 active "$WINDOW" || fail "the main window did not become active"
    xdotool mousemove --window "$WINDOW" $(($1 + $3 / 2)) $((menu_bar + $2 + $4 / 2)) click 1
}

menu_open() {
    [ "$(xdotool search --onlyvisible --classname '^brewlio$' | wc -l)" -gt 1 ]
}

before=$(rows)
start_x
start_wm
start_brewlio "$brewlio"
menu_bar=$((HEIGHT - 500))
timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"

# The first row: a click below the rows gives the list the focus, Home and Space select the Latte.
click "${MAIN_LIST[0]}" $((MAIN_LIST[1] + MAIN_LIST[3] - 40)) "${MAIN_LIST[2]}" 20
xdotool key Home space
click "${MAIN_DELETE[@]}"
mocha_only=$(grep '^9|' <<<"$before")
wait_until 60 holds "$mocha_only" || fail "Delete left
$(rows)"

# Edit > Undo: Alt+E opens the menu with Undo as its first item.
xdotool key --clearmodifiers alt+e
wait_until 30 menu_open || fail "Alt+E opened no menu"
xdotool key Return
wait_until 60 holds "$before" || fail "after Undo the database holds
$(rows)
instead of
$before"

xdotool key --clearmodifiers ctrl+q
wait_for_brewlio_to_end
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after Quit"
[ "$(sqlite3 -readonly "$database" 'PRAGMA integrity_check')" = ok ] || fail "integrity check failed"
holds "$before" || fail "after Quit the database holds
$(rows)"
echo "undo test passed"
