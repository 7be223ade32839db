#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window, with its frame, over a few sample recipes.
# Usage: docs/screenshot.sh [BREWLIO]   (default: build/brewlio)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/xsession.sh
. "$here/../tests/desktop/xsession.sh"
brewlio=$(realpath "${1:-$here/../build/brewlio}")

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" <<'SQL'
CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items(category, name, yield) VALUES
    ('Non-Alcoholic', 'Cappuccino', '1'), ('Non-Alcoholic', 'Flat White', '1'),
    ('Non-Alcoholic', 'Iced Vanilla Latte', '2'), ('Non-Alcoholic', 'Mocha', '1'),
    ('Alcoholic', 'Irish Coffee', '1');
SQL

start_x
start_wm
start_brewlio "$brewlio"
timeout 30 xdotool windowactivate --sync "$WINDOW" || fail "the window cannot be activated"
xdotool mousemove 0 0
painted() {
    import -frame -window "$WINDOW" "$WORK/shot.png" 2>/dev/null \
        && [ "$(identify -format '%[fx:standard_deviation > 0.05]' "$WORK/shot.png[200x191+20+80]")" = 1 ]
}
wait_until 60 painted || fail "the window was never painted"
cp "$WORK/shot.png" "$here/screenshot.png"
echo "wrote $here/screenshot.png"
