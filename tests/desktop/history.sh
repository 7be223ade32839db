#!/usr/bin/env bash
# The real program in a real X server: a recipe that another program stored with a blob and a date
# is edited twice through the edit dialog, its history opened with Ctrl+H, and its first version
# restored with the mouse. The database must hold it again byte for byte, types included, with its id.
# Usage: history.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
brewlio=$1

EDITOR='Mokkaroo - Edit recipe'
HISTORY='Recipe History'

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items VALUES(7, '2024-02-30', 'Non-Alcoholic', 'Latte', 'Steam.  ', x'00ff4d696c6b', NULL);"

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

changed_from() {
    [ "$(rows)" != "$1" ]
}

failure_details() {
    echo "database:"
    sqlite3 -readonly -cmd '.mode quote' "$database" 'SELECT * FROM Items; SELECT * FROM ItemVersions' 2>&1
}

# Clicks the middle of a control: WINDOW MENU_BAR_HEIGHT LEFT TOP WIDTH HEIGHT, once the window is active.
click() {
    local window=$1 offset=$2 left=$3 top=$4 wide=$5 high=$6
    wait_until 30 active "$window" || fail "window $window did not become active"
    xdotool mousemove --window "$window" $((left + wide / 2)) $((offset + top + high / 2)) click 1
}

# Selects the only recipe and edits it: its Serves field becomes the text given. A click below the
# rows gives the list the focus, Home and Space select the recipe.
edit_serves() {
    local before
    before=$(rows)
    click "$WINDOW" "$menu_bar" "${MAIN_LIST[0]}" $((MAIN_LIST[1] + MAIN_LIST[3] - 40)) "${MAIN_LIST[2]}" 20
    xdotool key Home space
    click "$WINDOW" "$menu_bar" "${MAIN_EDIT[@]}"
    editor=$(window_titled "$EDITOR")
    click "$editor" 0 "${EDIT_YIELD[@]}"
    xdotool key ctrl+a
    xdotool type --delay 20 -- "$1"
    click "$editor" 0 "${EDIT_OK[@]}"
    wait_until 60 changed_from "$before" || fail "the edit to \"$1\" changed nothing"
}

first=$(rows)
start_x
start_wm
start_brewlio "$brewlio"
menu_bar=$((HEIGHT - 500))
timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"

edit_serves 2
edit_serves 4
[ "$(rows)" != "$first" ] || fail "the edits changed nothing"

# The list lost its selection when it was read again after the edit.
click "$WINDOW" "$menu_bar" "${MAIN_LIST[0]}" $((MAIN_LIST[1] + MAIN_LIST[3] - 40)) "${MAIN_LIST[2]}" 20
xdotool key Home space ctrl+h
history=$(window_titled "$HISTORY")
# The oldest version is the last row: a click in the list, then End.
click "$history" 0 "${HISTORY_LIST[@]}"
xdotool key End
click "$history" 0 "${HISTORY_RESTORE[@]}"
wait_until 60 holds "$first" || fail "after Restore This Version the database holds
$(rows)
instead of
$first"

timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"
xdotool key --clearmodifiers ctrl+q
wait_for_brewlio_to_end
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after Quit"
holds "$first" || fail "after Quit the database holds
$(rows)"
versions=$(sqlite3 -readonly "$database" "SELECT group_concat(version, ' ') FROM (SELECT _change || ':' ||
    coalesce(_who, '') AS version FROM ItemVersions WHERE _item=7 ORDER BY _version)")
who=$(id -un)
[ "$versions" = "kept: edited:$who edited:$who edited:$who" ] || fail "the history holds $versions"
echo "history test passed"
