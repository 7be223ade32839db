# shellcheck shell=bash disable=SC2034  # WINDOW, WIDTH, HEIGHT, APP_STATUS are for the sourcing script
# Shared by the desktop tests: a private X server, the program in it, and polling instead of sleeping.
# Source it, then call start_x; everything started here is stopped and removed on exit, whatever the path.

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
APP_PID=
APP_STATUS=

stop_all() {
    local pid
    for pid in $APP_PID $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $APP_PID $WM_PID $XVFB_PID; do
        wait_until 10 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap stop_all EXIT
trap 'exit 1' INT TERM

# What else a failure should tell; a test redefines it to say more about what it drives.
failure_details() {
    :
}

fail() {
    echo "FAIL: $*" >&2
    failure_details >&2
    if [ -s "$WORK/app.log" ]; then
        echo "--- program output:" >&2
        cat "$WORK/app.log" >&2
    fi
    exit 1
}

# Runs the command until it succeeds; false after SECONDS seconds.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The id of the visible window with exactly this title, once it is there, within SECONDS (60 unless
# given). A search gives up at once when a window it looks at goes away meanwhile, so it is made
# again until it finds one.
window_titled() {
    wait_until "${2:-60}" window_id_titled "$1" || fail "no window \"$1\" appeared"
}

window_id_titled() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .
}

no_window_titled() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# A server on a display number it picks itself, so that parallel runs never collide. Without
# -noreset it would start afresh whenever its last client leaves: settings made by a short-lived
# tool such as setxkbmap would be lost, and a client connecting meanwhile would be turned away.
start_x() {
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 30 grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    DISPLAY=":$(head -n1 "$WORK/display")"
    export DISPLAY
}

# A window manager, so that windows can be activated, focused and framed as on a user's desktop.
start_wm() {
    openbox >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 30 wm_running || fail "the window manager did not start: $(cat "$WORK/wm.log")"
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts the program, with any arguments after it, on a data home of its own and waits for its main
# window: WINDOW, WIDTH, HEIGHT.
start_brewlio() {
    export XDG_DATA_HOME="$WORK/data"
    mkdir -p "$XDG_DATA_HOME"
    QT_QPA_PLATFORM=xcb "$@" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    WINDOW=$(window_titled Mokkaroo 90)
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
}

# The program on a desktop of its own with a window manager, its main window the active one.
start_brewlio_on_desktop() {
    start_x
    start_wm
    start_brewlio "$@"
    timeout 30 xdotool windowactivate --sync "$WINDOW" >/dev/null || fail "the window cannot be activated"
}

# Selects the first recipe that Edit > Find... finds for the text, and makes the main window the
# active one again, as choosing a result does.
select_through_find() {
    xdotool key --clearmodifiers ctrl+f
    local find
    find=$(window_titled "Find Recipes")
    wait_until 30 active "$find" || fail "the find window did not become active"
    xdotool type --delay 50 -- "$1"
    xdotool key Return
    wait_until 30 active "$WINDOW" || fail "choosing the result did not bring back the main window"
}

# Waits for the program to end and puts its exit status in APP_STATUS; fails when it does not end.
wait_for_brewlio_to_end() {
    wait_until 60 ended "$APP_PID" || fail "the program did not end"
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=
}

ended() {
    ! kill -0 "$1" 2>/dev/null
}
