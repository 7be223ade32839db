#!/usr/bin/env bash
# The real program in a real X server, from the keyboard: Edit > Find... finds a recipe by a word
# of its name typed without accents, Return selects it in the main window and Delete deletes it;
# File > Export Recipes... writes the file, and File > Import Recipes... brings the emptied
# database back from it and says how many recipes came.
# Usage: findexport.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
brewlio=$1

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES
 ('Non-Alcoholic','Café crème','1','Milk','Steam'),
 ('Alcoholic','Crème brûlée royale','2','Cream','Torch'),
 ('Alcoholic','Irish coffee','1','Whiskey','Stir');"

rows() {
    sqlite3 -readonly -cmd '.timeout 5000' "$database" \
        "SELECT category||'|'||name||'|'||yield||'|'||ingredients||'|'||preparation FROM Items ORDER BY name"
}
holds() {
    [ "$(rows)" = "$1" ]
}
# Types a file's path into the file dialog with this title and confirms it.
choose_file() {
    local dialog
    dialog=$(window_titled "$1")
    wait_until 30 active "$dialog" || fail "the dialog \"$1\" did not become active"
    xdotool key ctrl+a
    xdotool type --delay 20 -- "$2"
    xdotool key Return
    wait_until 60 no_window_titled "$1" || fail "the dialog \"$1\" stayed open"
}
# The message box's text, copied through the clipboard as a user would.
copied_message() {
    xdotool mousemove --window "$BOX" 40 20 click 1 key ctrl+a ctrl+c
    timeout 10 xclip -o -selection clipboard >"$WORK/clipboard" 2>/dev/null && [ "$(cat "$WORK/clipboard")" = "$1" ]
}

program_windows() {
    xdotool search --onlyvisible --classname '^brewlio$' 2>/dev/null | wc -l
}
more_program_windows_than() {
    [ "$(program_windows)" -gt "$1" ]
}
open_file_menu() {
    local before
    before=$(program_windows)
    xdotool key --clearmodifiers alt+f
    wait_until 30 more_program_windows_than "$before" || fail "Alt+F opened no menu"
}

start_brewlio_on_desktop "$brewlio"

# Edit > Find... by its shortcut; the search runs as the word is typed.
select_through_find "BRULEE"
xdotool key Delete
before=$'Non-Alcoholic|Café crème|1|Milk|Steam\nAlcoholic|Crème brûlée royale|2|Cream|Torch\nAlcoholic|Irish coffee|1|Whiskey|Stir'
after_delete=$'Non-Alcoholic|Café crème|1|Milk|Steam\nAlcoholic|Irish coffee|1|Whiskey|Stir'
wait_until 30 holds "$after_delete" || fail "Delete after Find did not delete the recipe found: $(rows)"

# File > Export Recipes...
sqlite3 -cmd '.timeout 5000' "$database" "INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES ('Alcoholic','Crème brûlée royale','2','Cream','Torch')"
holds "$before" || fail "fixture: $(rows)"
open_file_menu
xdotool key e
choose_file "Save As" "$WORK/book.json"
# The file is written once the dialog has closed, and named only when it is whole.
wait_until 30 test -s "$WORK/book.json" || fail "no file exported"
grep -q '"format": "brewlio-recipes"' "$WORK/book.json" || fail "exported: $(head -c 300 "$WORK/book.json")"

# Emptied by another program, then File > Import Recipes...
sqlite3 -cmd '.timeout 5000' "$database" "DELETE FROM Items WHERE name<>'Irish coffee'"
xdotool windowactivate --sync "$WINDOW" >/dev/null
open_file_menu
xdotool key i
choose_file "Open" "$WORK/book.json"
BOX=$(window_titled "Brewlio")
wait_until 60 copied_message "2 recipes imported, 1 already present" \
    || fail "the import said: $(cat "$WORK/clipboard" 2>/dev/null)"
xdotool key Return
wait_until 30 no_window_titled "Brewlio" || fail "the message stayed open"
holds "$before" || fail "after the import the database holds: $(rows)"
echo "find and export test passed"
