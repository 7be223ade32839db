# shellcheck shell=bash disable=SC2034  # each sourcing script reaches only some of the controls
# Shared by the desktop tests: where the layout puts the controls they reach, as
# (LEFT TOP WIDTH HEIGHT) in their window's content area, one row per control for every script.

MAIN_TITLE=(229 0 551 54)
MAIN_CANVAS=(20 58 200 191)
MAIN_LIST=(229 58 551 372)
MAIN_NEW=(229 452 80 28)
MAIN_EDIT=(321 452 80 28)
MAIN_DELETE=(413 452 80 28)
MAIN_VIEW=(700 452 80 28)
MAIN_QUIT=(20 452 80 26)
MAIN_CATEGORY=(13 308 197 28)
EDIT_CATEGORY=(95 19 185 28)
EDIT_NAME=(95 69 223 28)
EDIT_YIELD=(95 111 46 28)
EDIT_DIRECTIONS=(26 368 554 164)
EDIT_OK=(500 552 80 28)
VIEW_CLOSE=(20 552 80 28)
VIEW_SAVE=(460 552 120 28)

# The control named by its row, lowered by DOWN pixels (the menu bar above the content area), as
# ImageMagick's -crop and geometry options take a rectangle: WIDTHxHEIGHT+LEFT+TOP.
# Usage: crop ROW [DOWN]
crop() {
    local -n control=$1
    printf '%dx%d+%d+%d' "${control[2]}" "${control[3]}" "${control[0]}" $((control[1] + ${2:-0}))
}
HISTORY_LIST=(20 20 460 412)
HISTORY_RESTORE=(20 452 180 28)
