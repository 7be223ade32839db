#!/usr/bin/env bash
# Two copies of the real program in one X server, both on one shared book on a private PostgreSQL
# server: one adds, renames and deletes a recipe from the keyboard; after each step the other's
# list, which nobody touches, changes on the screen within one second, and the server holds
# what the first one did.
# Usage: sharedbook.sh BREWLIO PGSERVERHOST
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/desktop/layout.sh
. "$(dirname "$0")/layout.sh"
brewlio=$1
pgserverhost=$2

SERVER_PID=
OTHER_PID=
stop_server() {
    kill "$OTHER_PID" 2>/dev/null || true
    # The server host stops its server when its input closes; stop_all waits for it.
    exec 4>&- || true
    stop_all
}
trap stop_server EXIT

mkfifo "$WORK/server-input"
"$pgserverhost" sharedbook <"$WORK/server-input" >"$WORK/server-uri" 2>"$WORK/server.log" &
SERVER_PID=$!
exec 4>"$WORK/server-input"
uri_known() { grep -q '^postgresql:' "$WORK/server-uri"; }
wait_until 120 uri_known || fail "no server: $(cat "$WORK/server.log")"
URI=$(head -n1 "$WORK/server-uri")

rows() { psql "$URI" -XAtc 'SELECT category, name FROM Items ORDER BY id'; }

start_x 4>&-
start_wm 4>&-
# Each copy with its own data and settings, as on two tills.
XDG_CONFIG_HOME="$WORK/config-a" start_brewlio "$brewlio" --database "$URI" 4>&-
MINE=$WINDOW
mkdir -p "$WORK/data-b" "$WORK/config-b"
XDG_DATA_HOME="$WORK/data-b" XDG_CONFIG_HOME="$WORK/config-b" QT_QPA_PLATFORM=xcb \
    "$brewlio" --database "$URI" >"$WORK/other.log" 2>&1 4>&- &
OTHER_PID=$!
two_windows() { [ "$(xdotool search --onlyvisible --name '^Mokkaroo$' | wc -l)" -eq 2 ]; }
wait_until 90 two_windows || fail "the second copy showed no window: $(cat "$WORK/other.log")"
THEIRS=$(xdotool search --onlyvisible --name '^Mokkaroo$' | grep -vx "$MINE" | head -n1)
menu_bar=$((HEIGHT - 500))
# Side by side, so that neither hides the other's list.
xdotool windowmove --sync "$MINE" 0 0
xdotool windowmove --sync "$THEIRS" 480 480

# The other copy's recipe list as pixels.
their_list() { import -window "$THEIRS" -crop "$(crop MAIN_LIST "$menu_bar")" rgb:- 2>/dev/null | md5sum; }
list_changed() { [ "$(their_list)" != "$BEFORE" ]; }
# True once two looks in a row see the same list: the other copy has redrawn itself as no longer
# the active window, which is not a sign of the step.
list_settled() {
    local now
    now=$(their_list)
    [ "$now" = "$BEFORE" ] || {
        BEFORE=$now
        return 1
    }
}

# Acts in my copy, then gives the other one second to show it.
step() {
    local what=$1
    shift
    timeout 30 xdotool windowactivate --sync "$MINE" || fail "my window cannot be activated"
    BEFORE=$(their_list)
    wait_until 10 list_settled || fail "$what: the other list kept changing before the step"
    "$@"
    local start=$SECONDS
    wait_until 10 list_changed || fail "$what: the other list did not change"
    # wait_until polls every 0.1 s; whole seconds are what SECONDS counts.
    [ $((SECONDS - start)) -le 1 ] || fail "$what: the other list took $((SECONDS - start)) s"
}

EDITOR="Mokkaroo - Edit recipe"
# Types a new name into the editor's name field once the editor has the keyboard.
type_name() {
    local editor
    editor=$(window_titled "$EDITOR" 30)
    wait_until 30 active "$editor" || fail "the editor did not become active"
    xdotool mousemove --window "$editor" 200 83 click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until 30 no_window_titled "$EDITOR" || fail "the editor stayed open"
}

add_recipe() {
    xdotool key --clearmodifiers ctrl+n
    type_name 'Cortado'
}
# The first row sits below the list's column header, about one row high.
select_first_row() {
    xdotool mousemove --window "$MINE" 300 $((58 + menu_bar + 27)) click 1
}
rename_recipe() {
    select_first_row
    xdotool key --clearmodifiers ctrl+e
    type_name 'Cortado doble'
}
delete_recipe() {
    select_first_row
    xdotool key --clearmodifiers Delete
}

step "add" add_recipe
[ "$(rows)" = "Non-Alcoholic|Cortado" ] || fail "after adding, the server holds: $(rows)"
step "rename" rename_recipe
[ "$(rows)" = "Non-Alcoholic|Cortado doble" ] || fail "after renaming, the server holds: $(rows)"
step "delete" delete_recipe
[ -z "$(rows)" ] || fail "after deleting, the server holds: $(rows)"
echo "PASS"
