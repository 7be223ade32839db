#!/usr/bin/env bash
# A whole session with the real program in a real X server, driven only through the mouse and the
# keyboard: two recipes typed in, the category chooser switched, one recipe edited, viewed and saved
# as text, the other deleted, and Quit. After each step the database file and the saved file must hold
# exactly what the user did.
# Usage: endtoend.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
brewlio=$1

# Qt's own file dialog, as on a desktop without a portal, so that the test knows what it types into.
unset QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS

EDITOR='Mokkaroo - Edit recipe'
VIEWER='Mokkaroo - View Recipe'
SAVER='Save As'

visible_windows() {
    xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
        printf '  %s "%s"\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

failure_details() {
    echo "windows on the screen:"
    visible_windows
    echo "database:"
    readable_rows
}

wait_for_no_window() {
    wait_until 60 no_window_titled "$1" || fail "the window \"$1\" stayed open"
}

# Clicks the middle of a control: WINDOW MENU_BAR_HEIGHT LEFT TOP WIDTH HEIGHT. The window must be the
# active one first, as a user sees it: keys typed after the click go to it, and a window that the
# window manager has only just mapped may still be about to move.
click() {
    local window=$1 offset=$2 left=$3 top=$4 wide=$5 high=$6
    wait_until 30 active "$window" || fail "window $window did not become active"
    xdotool mousemove --window "$window" $((left + wide / 2)) $((offset + top + high / 2)) click 1
}

# Types a text; its line breaks are typed as Return, a line break in a text area.
type_text() {
    local lines line first=1
    mapfile -t lines <<<"$1"
    for line in "${lines[@]}"; do
        [ "$first" = 1 ] || xdotool key Return
        xdotool type --delay 20 -- "$line"
        first=0
    done
}

# Types a recipe into the edit dialog from its name field on, moving on with Tab.
type_recipe() {
    type_text "$1"
    local field
    for field in "${@:2}"; do
        xdotool key Tab
        type_text "$field"
    done
}

# The pop-up of a chooser is a window of the program's own; counting them tells when it is open.
program_windows() {
    xdotool search --onlyvisible --classname '^brewlio$' 2>/dev/null | wc -l
}

more_program_windows_than() {
    [ "$(program_windows)" -gt "$1" ]
}

# Opens a chooser with the mouse and moves to the neighbouring row with KEY (Up or Down) and Return.
choose_in_popup() {
    local key=$1
    shift
    local before
    before=$(program_windows)
    click "$@"
    wait_until 30 more_program_windows_than "$before" || fail "the chooser did not open"
    xdotool key "$key" Return
    wait_until 30 not more_program_windows_than "$before" || fail "the chooser did not close"
}

not() {
    ! "$@"
}

# Selects the first row of the main window's list: a click below the rows gives the list the focus,
# Home makes the first row the current one and Space selects it, also when it was current already.
select_first_recipe() {
    local left=${MAIN_LIST[0]} top=${MAIN_LIST[1]} wide=${MAIN_LIST[2]} high=${MAIN_LIST[3]}
    click "$WINDOW" "$menu_bar" "$left" $((top + high - 40)) "$wide" 20
    xdotool key Home space
}

hex() {
    printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n' | tr 'a-f' 'A-F'
}

# A stored row as `rows` prints it: ID CATEGORY NAME YIELD INGREDIENTS PREPARATION.
row() {
    printf '%s|NULL|%s|%s|%s|%s|%s\n' "$1" "$(hex "$2")" "$(hex "$3")" "$(hex "$4")" "$(hex "$5")" "$(hex "$6")"
}

rows() {
    sqlite3 -readonly -cmd '.timeout 5000' "$database" \
        "SELECT id, quote(date), hex(category), hex(name), hex(yield), hex(ingredients), hex(preparation)
         FROM Items ORDER BY id" 2>&1
}

# The same rows for a person to read in a failure report.
readable_rows() {
    sqlite3 -readonly -cmd '.timeout 5000' -cmd '.mode quote' "$database" 'SELECT * FROM Items ORDER BY id' 2>&1
}

holds() {
    [ "$(rows)" = "$1" ]
}

expect_rows() {
    local what=$1 expected
    shift
    expected=$(printf '%s\n' "$@")
    wait_until 60 holds "$expected" || fail "$what: the database holds
$(rows)
instead of
$expected
that is:
$(readable_rows)"
}

# The recipe text of a saved file: name, yield, ingredients and preparation with their fixed headings.
recipe_text() {
    printf '%s\n\nyield: %s\n\nIngredients:\n%s\n\nPreparation: \n%s' "$1" "$2" "$3" "$4"
}

saved_as_expected() {
    cmp -s "$WORK/expected.txt" "$saved"
}

start_x
# A French keyboard, where é and è have keys of their own: typing them needs no keymap changes that
# could race with the program's reading of the keys.
setxkbmap fr || fail "the keyboard layout cannot be set"
start_wm
start_brewlio "$brewlio"
menu_bar=$((HEIGHT - 500))
timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"
database="$XDG_DATA_HOME/brewlio/db/coffee.rsd"
mkdir "$WORK/saved"
saved="$WORK/saved/Irish Coffee.txt"
expect_rows "at start"

# New, typed field by field with Tab, confirmed with a click on OK.
name1="Ana's Café Crème"
yield1='2'
ingredients1=$'18 g espresso, ground "fine"\n150 ml whole milk\n1 tsp vanilla syrup'
preparation1=$'Pull the espresso into a warm cup.\nSteam the milk and pour it over.'
click "$WINDOW" "$menu_bar" "${MAIN_NEW[@]}"
editor=$(window_titled "$EDITOR")
click "$editor" 0 "${EDIT_NAME[@]}"
type_recipe "$name1" "$yield1" "$ingredients1" "$preparation1"
click "$editor" 0 "${EDIT_OK[@]}"
wait_for_no_window "$EDITOR"
first=$(row 1 Non-Alcoholic "$name1" "$yield1" "$ingredients1" "$preparation1")
expect_rows "after the first New" "$first"

# New in the other category, confirmed by tabbing to OK and pressing Return.
name2='Irish Coffee'
yield2='1'
ingredients2=$'Hot coffee\nIrish whiskey\nBrown sugar\nLightly whipped cream'
preparation2=$'Stir the sugar into the coffee and whiskey.\nFloat the cream on top.'
click "$WINDOW" "$menu_bar" "${MAIN_NEW[@]}"
editor=$(window_titled "$EDITOR")
choose_in_popup Down "$editor" 0 "${EDIT_CATEGORY[@]}"
click "$editor" 0 "${EDIT_NAME[@]}"
type_recipe "$name2" "$yield2" "$ingredients2" "$preparation2"
xdotool key Tab Return
wait_for_no_window "$EDITOR"
second=$(row 2 Alcoholic "$name2" "$yield2" "$ingredients2" "$preparation2")
expect_rows "after the second New" "$first" "$second"

# The list follows the chooser: with "Alcoholic" chosen its first row is the Irish Coffee, which Edit
# changes. The dialog comes pre-filled, so OK writes back what was stored, apart from the changes.
choose_in_popup Down "$WINDOW" "$menu_bar" "${MAIN_CATEGORY[@]}"
expect_rows "after choosing Alcoholic" "$first" "$second"
select_first_recipe
click "$WINDOW" "$menu_bar" "${MAIN_EDIT[@]}"
editor=$(window_titled "$EDITOR")
yield2='4'
added='Serve at once.'
preparation2+=$'\n'"$added"
click "$editor" 0 "${EDIT_YIELD[@]}"
xdotool key ctrl+a
type_text "$yield2"
click "$editor" 0 "${EDIT_DIRECTIONS[@]}"
xdotool key ctrl+End Return
type_text "$added"
click "$editor" 0 "${EDIT_OK[@]}"
wait_for_no_window "$EDITOR"
second=$(row 2 Alcoholic "$name2" "$yield2" "$ingredients2" "$preparation2")
expect_rows "after Edit" "$first" "$second"

# View the edited recipe and save it as text, typing the full path into Qt's file dialog.
select_first_recipe
click "$WINDOW" "$menu_bar" "${MAIN_VIEW[@]}"
viewer=$(window_titled "$VIEWER")
click "$viewer" 0 "${VIEW_SAVE[@]}"
saver=$(window_titled "$SAVER")
wait_until 30 active "$saver" || fail "the save dialog did not become active"
# Alt+N goes to the dialog's "File name:" field.
xdotool key alt+n ctrl+a
type_text "$saved"
xdotool key Return
wait_for_no_window "$SAVER"
recipe_text "$name2" "$yield2" "$ingredients2" "$preparation2" >"$WORK/expected.txt"
wait_until 30 saved_as_expected || fail "the saved file differs:
$(od -c "$saved" 2>&1 | head -n 40)"
expect_rows "after Save As Text" "$first" "$second"
click "$viewer" 0 "${VIEW_CLOSE[@]}"
wait_for_no_window "$VIEWER"
expect_rows "after Close" "$first" "$second"

# Back to "Non-Alcoholic": the list's first row is now the Café Crème, and Delete removes it alone.
choose_in_popup Up "$WINDOW" "$menu_bar" "${MAIN_CATEGORY[@]}"
select_first_recipe
click "$WINDOW" "$menu_bar" "${MAIN_DELETE[@]}"
expect_rows "after Delete" "$second"

click "$WINDOW" "$menu_bar" "${MAIN_QUIT[@]}"
wait_for_brewlio_to_end
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after Quit"
integrity=$(sqlite3 -readonly "$database" 'PRAGMA integrity_check')
[ "$integrity" = ok ] || fail "integrity check: $integrity"
expect_rows "after Quit" "$second"
echo "end-to-end test passed"
