#!/usr/bin/env bash
# Printing reaches a real print system: a CUPS server of the test's own, on a private socket with a
# cups-pdf queue as its default printer, gets the recipe the program prints through its page set-up
# and print dialogs, and the PDF that cups-pdf makes of the job holds the recipe's text.
# cupsd runs its backends as root, and cups-pdf reads its settings from /etc/cups only: the server
# runs in a mount namespace of its own, where a temporary folder takes the place of /etc/cups.
# Usage: cupsprint.sh BREWLIO
set -euo pipefail
# shellcheck source=tests/desktop/xsession.sh
. "$(dirname "$0")/xsession.sh"
brewlio=$1

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: cupsd needs root to run the cups-pdf backend"
    exit 77
fi
CUPSD_PID=
stop_cups() {
    if [ -n "$CUPSD_PID" ]; then
        kill "$CUPSD_PID" 2>/dev/null || true
        wait_until 10 ended "$CUPSD_PID" || kill -KILL "$CUPSD_PID" 2>/dev/null || true
    fi
}
trap 'stop_cups; stop_all' EXIT
failure_details() {
    echo "CUPS said:"
    tail -n 20 "$WORK/cups/log/error_log" 2>/dev/null
}

# Confirms the dialog with this title by its default button. A key pressed while the dialog is
# still settling can be lost, so Return is pressed again until the dialog goes.
confirm() {
    local dialog
    dialog=$(window_titled "$1")
    wait_until 30 active "$dialog" || fail "the dialog \"$1\" did not become active"
    returned() {
        xdotool key Return
        wait_until 2 no_window_titled "$1"
    }
    wait_until 30 returned "$1" || fail "the dialog \"$1\" stayed open"
}
pdf_made() {
    PDF=$(find "$WORK/cups/pdf" -name '*.pdf' -size +0 | head -n1)
    [ -n "$PDF" ]
}

# The server: its settings, spool and logs in the test's folder, filters and backends from Debian.
cups=$WORK/cups
mkdir -p "$cups/etc/ppd" "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/pdf" \
    "$cups/pdfspool"
# The filters run as lp: they must reach the spooled job, and write their temporary files.
chmod 755 "$WORK" "$cups" "$cups/pdf"
chmod 1777 "$cups/tmp"
cat >"$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel info
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$cups/etc/cups-files.conf" <<CONF
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
cat >"$cups/etc/cups-pdf.conf" <<CONF
Out $cups/pdf
AnonDirName $cups/pdf
Spool $cups/pdfspool
Log $cups/log
Grp root
CONF
unshare --mount --propagation private sh -c 'mount --bind "$1/etc" /etc/cups && exec cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' \
    cupsd "$cups" >"$cups/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
wait_until 30 test -S "$cups/cups.sock" || fail "cupsd did not start: $(cat "$cups/log/cupsd.out")"
export CUPS_SERVER=$cups/cups.sock
# cups-pdf makes its PDF from PostScript. The filters' usual converters keep the look of the text
# but not which characters it shows, and the PDF could not be read back; pdftocairo keeps them.
lpadmin -p BrewlioPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>"$cups/log/lpadmin.out" || fail "lpadmin: $(cat "$cups/log/lpadmin.out")"
lpadmin -d BrewlioPDF

database="$WORK/data/brewlio/db/coffee.rsd"
mkdir -p "$(dirname "$database")"
sqlite3 "$database" "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT);
INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES
 ('Non-Alcoholic','Printed Mocha','2','Espresso and cocoa','Stir in the cocoa.');"

# A home of its own, so that no printer settings of the user's come in.
export HOME=$WORK/home
mkdir -p "$HOME"
start_brewlio_on_desktop "$brewlio"

# Selected through Find, viewed with Ctrl+O, printed with the view window's Print button.
select_through_find "mocha"
xdotool key --clearmodifiers ctrl+o
view=$(window_titled "Mokkaroo - View Recipe")
wait_until 30 active "$view" || fail "the view window did not become active"
xdotool mousemove --window "$view" 411 566 click 1
confirm "Page Setup"
confirm "Print"

wait_until 120 pdf_made || fail "no PDF from cups-pdf"
# cups-pdf writes the file before it is complete; wait until pdftotext can read it whole.
readable() {
    pdftotext "$PDF" "$WORK/printed.txt" 2>/dev/null
}
wait_until 30 readable || fail "the PDF cannot be read: $PDF"
expected=$'Printed Mocha\nyield: 2\nIngredients:\nEspresso and cocoa\nPreparation:\nStir in the cocoa.'
printed=$(grep -v '^$' "$WORK/printed.txt" | tr -d '\f')
[ "$printed" = "$expected" ] || fail "the printed job reads: $printed"
echo "printing test passed"
