#!/usr/bin/env bash
# Runs the editor in a real X server on the SDL backend over a staged tree, opens its
# settings window (Edit menu), its find window (Ctrl+F) and its about box (File menu) with
# real keys, types a text into the find window and finds it, keeps a screenshot of each
# window and checks what they show.
# Usage: editor_windows_test.sh EDITOR LUMORA_SO LUMORA_SETTYPE LUMORA_DUMP OUTPUT_FOLDER DICTIONARY...
set -euo pipefail
editor=$1
library=$2
settype=$3
dump=$4
out=$5/editor-windows
shift 5
rm -rf "$out"
tree=$out/tree
log=$out/editor.log

source "$(dirname "$0")/../../support/xvfb.sh"
source "$(dirname "$0")/editor_tree.sh"
make_editor_tree "$tree" "$settype" "$@"
mkdir -p "$tree/sysroot/usr/lib"
cp "$library" "$tree/sysroot/usr/lib/lumora.so"
# The document to edit: the German common dictionary, whose texts the find looks in.
cp "${@: -1}" "$tree/Deutsch"

start_xvfb "$out"
start_editor "$editor" "$tree" "$log" "$tree/Deutsch"

# The windows of the program with this title, one id a line.
windows_named() { xdotool search --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null || true; }
# open TITLE KEYS...: gives the editor window the focus and types the keys until a window
# of that title shows that was not there before; prints its id. A busy machine may lose
# keys sent while a menu window is still opening, so the keys are sent again.
open() {
    local title=$1 before found
    shift
    before=$(windows_named "$title")
    for _ in $(seq 10); do
        xdotool windowfocus --sync "$main" 2>/dev/null || true
        for key in "$@"; do
            xdotool key --delay 150 "$key"
        done
        for _ in $(seq 40); do
            found=$(comm -13 <(sort <<<"$before") <(windows_named "$title" | sort) | head -n1)
            [ -n "$found" ] && { echo "$found"; return 0; }
            sleep 0.05
        done
        # A menu left open by a lost key closes with Escape.
        xdotool key Escape
    done
    echo "no window '$title' opened; the log:" >&2; cat "$log" >&2; exit 1
}

# shows WINDOW FILE CHECK...: takes screenshots of the window into the file until the
# check passes on it (a window shows some moments after it maps); false if it never does.
shows() {
    local window=$1 file=$2
    shift 2
    for _ in $(seq 100); do
        import -window "$window" "$file" 2>/dev/null && "$@" "$file" && return 0
        sleep 0.05
    done
    return 1
}
# The checks take the screenshot as their last argument.
pixel_is() { # pixel_is X Y COLOUR... FILE
    local x=$1 y=$2 value
    shift 2
    local file=${!#}
    value=$(convert "$file" -format "%[pixel:p{$x,$y}]" info:)
    for colour in "${@:1:$#-1}"; do [ "$value" = "$colour" ] && return 0; done
    return 1
}
# The mean of a region after a threshold: below 1 means dark pixels (text on white),
# above 0 light ones (text on black).
has_dark() { # has_dark GEOMETRY FILE
    awk -v m="$(convert "$2" -crop "$1" -threshold 50% -format "%[fx:mean]" info:)" \
        'BEGIN { exit !(m < 0.99) }'
}
has_light() {
    awk -v m="$(convert "$2" -crop "$1" -threshold 50% -format "%[fx:mean]" info:)" \
        'BEGIN { exit !(m > 0.01) }'
}
differs_from() { # differs_from OTHER FILE
    local count
    count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "${count%% *}" != "0" ]
}

fail=0
grey="srgb(224,224,224) gray(224) grey(224)"
settings=$(open "Lumora Editor Settings" alt+e End Return)
# shellcheck disable=SC2086
shows "$settings" "$out/settings.png" pixel_is 300 20 $grey ||
    { echo "the settings window never showed its grey backdrop"; fail=1; }

find=$(open "Find…" ctrl+f)
shows "$find" "$out/find.png" pixel_is 100 70 "srgb(255,255,255)" "gray(255)" "white" ||
    { echo "the find window never showed its text field"; fail=1; }
import -window "$main" "$out/editor-before.png"
for _ in $(seq 5); do
    xdotool windowactivate --sync "$find" 2>/dev/null || xdotool windowfocus --sync "$find" || true
    xdotool type --delay 40 "Speichern"
    shows "$find" "$out/find.png" has_dark 150x20+3+3 && break
done
has_dark 150x20+3+3 "$out/find.png" || { echo "no typed text in the find field"; fail=1; }
xdotool mousemove --sync --window "$find" 250 80 click 1
# The current cell moves to the text found: the editor window changes.
shows "$main" "$out/editor.png" differs_from "$out/editor-before.png" ||
    { echo "the find did not move the current cell"; fail=1; }

about=$(open "Lumora Editor" alt+f Home Return)
shows "$about" "$out/about.png" has_light 225x150+100+50 ||
    { echo "no credits in the about box"; fail=1; }
pixel_is 5 150 "srgb(0,0,0)" "gray(0)" "black" "$out/about.png" ||
    { echo "the about box's backdrop is not black"; fail=1; }

import -window root "$out/screen.png"

# Quitting keeps the settings: the file holds all five.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "the editor did not quit"; fail=1; }
stored=$("$dump" "$tree/home/.config/lumora_editor" 2>&1 || true)
for type in podr psdr pfmt phil psel; do
    grep -qF "'$type' 1" <<<"$stored" || { echo "the settings file lacks '$type': $stored"; fail=1; }
done
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshots: $out/settings.png $out/find.png $out/about.png $out/editor.png $out/screen.png"
