#!/usr/bin/env bash
# Runs the editor in a real X server on the SDL backend with an Arabic, a Hebrew, a Hindi, a
# Thai and a Japanese dictionary side by side, checks the first cell of every column against
# pango's own drawing of its text, types an Arabic text into the Arabic column with real
# keys and checks that cell again. The screenshots stay in the output folder.
# Usage: scripts_real_window_test.sh EDITOR LUMORA_SETTYPE CELL_REFERENCE OUTPUT_FOLDER COMMON SCRIPTS_FOLDER
set -euo pipefail
editor=$1
settype=$2
reference=$3
out=$4/scripts-real-window
common=$5
scripts=$6
rm -rf "$out"
tree=$out/tree
log=$out/editor.log

source "$(dirname "$0")/../../support/xvfb.sh"
source "$(dirname "$0")/editor_tree.sh"
make_editor_tree "$tree" "$settype" "$common"
languages=(Arabic Hebrew Hindi Thai Japanese)
documents=()
for language in "${languages[@]}"; do
    cp "$scripts/$language" "$tree/$language"
    "$settype" "$tree/$language"
    documents+=("$tree/$language")
done

start_xvfb "$out"
suppress_system_leaks "$out"
start_editor "$editor" "$tree" "$log" "${documents[@]}"

# The grid's columns are 150 pixels wide from x = 75, its first row runs from y = 115 to 140
# in window coordinates. The reference needs a point in the cell that the text leaves
# blank: the left end of a right-to-left text's cell, the right end of another's.
row_y=128
blank_x() { # COLUMN RIGHT_TO_LEFT
    if [ "$2" = yes ]; then echo $((75 + 150 * $1 + 8)); else echo $((75 + 150 * $1 + 142)); fi
}

grab() { settled_screenshot "$main" "$out/$1.png"; }
# check SHOT COLUMN RIGHT_TO_LEFT TEXT: the cell against pango's drawing; its pictures go
# to a folder of their own.
check() {
    local folder=$out/$1-column-$2
    mkdir -p "$folder"
    "$reference" "$out/$1.png" "$(blank_x "$2" "$3")" "$row_y" "$4" "$folder" > "$folder/result.txt" 2>&1
}

fail=0
grab start || { echo "the window never settled"; cat "$log"; exit 1; }
texts=("افتح الملف" "פתח קובץ" "फ़ाइल खोलें" "เปิดไฟล์" "ファイルを開く")
directions=(yes yes no no no)
for column in "${!languages[@]}"; do
    check start "$column" "${directions[$column]}" "${texts[$column]}" || {
        echo "the ${languages[$column]} cell differs from pango's drawing:"
        cat "$out/start-column-$column/result.txt"
        fail=1
    }
done

# The first cell is current from the start: one click opens the editor over it, with all
# of its text selected, so typing replaces it.
typed="مرحبا بكم"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool mousemove --sync --window "$main" "$(blank_x 0 yes)" "$row_y" click 1
# Keys sent before the in-place editor shows would go to the grid: wait for it.
opened=no
for _ in $(seq 50); do
    grab opened && ! cmp -s <(convert "$out/opened.png" rgb:-) <(convert "$out/start.png" rgb:-) &&
        { opened=yes; break; }
    sleep 0.1
done
[ "$opened" = yes ] || { echo "the click opened no editor over the cell"; cat "$log"; exit 1; }
xdotool type --delay 60 "$typed"
xdotool key Return
edited=no
for _ in $(seq 50); do
    grab edited && check edited 0 yes "$typed" && { edited=yes; break; }
    sleep 0.1
done
if [ "$edited" != yes ]; then
    echo "the typed Arabic text never showed as pango draws it:"
    cat "$out/edited-column-0/result.txt"
    fail=1
fi

xdotool key ctrl+q
sleep 0.5
xdotool key Escape 2>/dev/null || true
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshots: $out/start.png $out/edited.png, each cell in $out/*-column-*"
