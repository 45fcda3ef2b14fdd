#!/usr/bin/env bash
# Runs the editor in a real X server on the SDL backend over a staged tree, types a new
# text into the current cell with real keys, undoes it with Ctrl+Z and redoes it with
# Ctrl+R, and checks the cell's pixels after each step against screenshots of the cell
# before and after the edit.
# Usage: editing_real_window_test.sh EDITOR LUMORA_SETTYPE OUTPUT_FOLDER COMMON DOCUMENT
set -euo pipefail
editor=$1
settype=$2
out=$3/editing-real-window
common=$4
document=$5
rm -rf "$out"
tree=$out/tree
log=$out/editor.log

source "$(dirname "$0")/../../support/xvfb.sh"
source "$(dirname "$0")/editor_tree.sh"
make_editor_tree "$tree" "$settype" "$common"
cp "$document" "$tree/Document"
start_xvfb "$out"
start_editor "$editor" "$tree" "$log" "$tree/Document"

# The first cell of the grid, in window coordinates: the grid starts 75 right and one
# menu bar plus 97 below the window's top; the cell inside its frame lines.
cell_x=150
cell_y=128
crop=140x16+80+120

# grab NAME: the cell's pixels, once the window has settled.
grab() { settled_screenshot "$main" "$out/$1.png" "$crop"; }
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" = "0" ]; }
# until_grab NAME CHECK...: grabs until the check holds on the grab, or gives up.
until_grab() {
    local name=$1
    shift
    for _ in $(seq 50); do
        grab "$name" && "$@" && return 0
        sleep 0.1
    done
    return 1
}
has_dark() { # the cell's text: dark pixels on the light cell
    awk -v m="$(convert "$out/$1.png" -threshold 50% -format "%[fx:mean]" info:)" \
        'BEGIN { exit !(m < 0.99) }'
}

fail=0
grab before || { echo "the window never settled"; cat "$log"; exit 1; }
has_dark before || { echo "the first cell shows no text"; fail=1; }

# The first cell is current from the start: one click opens the editor over it, with all
# of its text selected, so typing replaces it.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool mousemove --sync --window "$main" "$cell_x" "$cell_y" click 1
sleep 0.3
xdotool type --delay 60 "Hallo"
xdotool key Return
until_grab edited eval '! same edited before' || { echo "the typed text never showed"; fail=1; }
has_dark edited || { echo "the edited cell shows no text"; fail=1; }

# Enter recorded two steps; the second changed nothing. Two undos restore the cell.
xdotool key ctrl+z
sleep 0.2
xdotool key ctrl+z
until_grab undone same undone before || { echo "Ctrl+Z did not restore the cell"; fail=1; }
xdotool key ctrl+r
sleep 0.2
xdotool key ctrl+r
until_grab redone same redone edited || { echo "Ctrl+R did not bring the edit back"; fail=1; }

import -window "$main" "$out/editor.png"
xdotool key ctrl+q
sleep 0.5
xdotool key Escape 2>/dev/null || true
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshots: $out/before.png $out/edited.png $out/undone.png $out/redone.png $out/editor.png"
