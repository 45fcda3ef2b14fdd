#!/usr/bin/env bash
# Runs the staged lumora-editor in a real X server on the SDL backend, on a session bus:
# starts it with two dictionaries, clicks a cell, a row tag and a column tag with xdotool
# and checks the headers' highlight on the screen, relabels it with the language
# broadcast, hands it a third dictionary by launching it again, and keeps a screenshot.
# Usage (under dbus-run-session): editor_staged_window_test.sh BUILD_TREE LUMORA_RC OUTPUT_FOLDER
set -euo pipefail
build=$1
rc=$2
out=$3/editor-staged-window
rm -rf "$out"
mkdir -p "$out/home/.config" "$out/files"
stage=$out/stage
shot=$out/editor-staged-window.png
log=$out/editor-staged-window.log

DESTDIR=$stage cmake --install "$build" --prefix /usr/local > "$out/install.log"
editor=$stage/usr/local/bin/lumora-editor
[ -L "$editor" ] || { echo "bin/lumora-editor is not a link"; exit 1; }

dictionary() { # dictionary NAME CODE IDS...: a small dictionary in the files folder
    local name=$1 code=$2
    shift 2
    {
        echo "'LONG' 1 = '$code\\0'"
        echo "'CSTR' 0 = \"$name\""
        echo "'TEXT' 0 = \"Lumora\""
        for id in "$@"; do echo "'CSTR' $id = \"$name $id\""; done
    } > "$out/files/$name.lrc"
    "$rc" --dictionary -o "$out/files/$name" "$out/files/$name.lrc"
}
dictionary Deutsch deu 1 5 9
dictionary Francais fra 5 12
dictionary Svenska swe 3

source "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb "$out"

suppress_system_leaks "$out"

run_editor() {
    HOME=$out/home LUMORA_SYSROOT=$stage LUMORA_DISPLAY=sdl \
        env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS "$editor" "$@"
}
run_editor "$out/files/Deutsch" "$out/files/Francais" > "$log" 2>&1 &
app=$!
pids+=($app)
window=$(find_window "Lumora Editor") || { echo "no editor window"; cat "$log"; exit 1; }

# The window's frame starts at (50, 50) on the 1024 x 768 screen; in it the menu bar is
# T - 1 high, the column header spans y = T .. T + 96 from x = 75, the row header x = 0 ..
# 74 from y = T + 97, and the grid lies right of the one and below the other.
top=20
pixel() { # pixel X Y: the colour at a window point, as r,g,b
    import -window root "$shot"
    convert "$shot" -format "%[fx:int(255*p{$((50 + $1)),$((50 + $2))}.r+0.5)],%[fx:int(255*p{$((50 + $1)),$((50 + $2))}.g+0.5)],%[fx:int(255*p{$((50 + $1)),$((50 + $2))}.b+0.5)]" info:
}
# click X Y PX PY COLOUR: clicks the window point and waits until the point PX, PY shows
# the colour; a click that a busy machine loses before the window settles is given again.
click() {
    local seen=""
    for _ in $(seq 5); do
        xdotool mousemove --sync --window "$window" "$1" "$2" click 1
        for _ in $(seq 40); do
            seen=$(pixel "$3" "$4")
            [ "$seen" = "$5" ] && return 0
            sleep 0.05
        done
    done
    echo "after a click at $1,$2 the point $3,$4 shows $seen, not $5"; cat "$log"; exit 1
}
selected=190,190,190
plain=220,220,220
band2=$((top + 60))
column() { echo $((75 + 150 * $1 + 12)); }

# A click on cell (1, 0) selects column 1 in the column header.
click "$(column 1)" $((top + 97 + 8)) "$(column 1)" "$band2" "$selected"
[ "$(pixel "$(column 0)" "$band2")" = "$plain" ] || { echo "column 0 is selected too"; exit 1; }
# A click on the tag of another row (rows are 20 to 30 high: this is row 2) makes the cell
# of column 0 in that row current: column 0 is selected then.
click 37 $((top + 97 + 60)) "$(column 0)" "$band2" "$selected"
# A click on the tag of column 1 selects it again.
click "$(column 1)" $((top + 36)) "$(column 1)" "$band2" "$selected"
[ "$(pixel "$(column 0)" "$band2")" = "$plain" ] || { echo "column 0 stayed selected"; exit 1; }

# The settings tool's broadcast relabels the window. 1684366592 is 'dee\0', a language
# without dictionaries, which leaves the English texts; 1684370688 is 'deu\0', German.
busctl --user emit /io/lumora/Roster io.lumora.Roster1 Broadcast 'ua{sv}' \
    0x4C55554C 1 langid i 1684366592
busctl --user emit /io/lumora/Roster io.lumora.Roster1 Broadcast 'ua{sv}' \
    0x4C55554C 1 langid i 1684370688
german=$(find_window "Lumora-Editor") || { echo "the window was not relabelled"; cat "$log"; exit 1; }
[ "$german" = "$window" ] || { echo "another window was relabelled"; exit 1; }

# A second launch hands its file to the running editor and ends; a third tag appears.
run_editor "$out/files/Svenska" >> "$log" 2>&1 || { echo "the second launch failed"; exit 1; }
for _ in $(seq 100); do
    [ "$(pixel "$(column 2)" $((top + 10)))" = "230,230,255" ] && break
    sleep 0.05
done
[ "$(pixel "$(column 2)" $((top + 10)))" = "230,230,255" ] || { echo "no third column"; cat "$log"; exit 1; }
[ "$(pixel "$(column 3)" $((top + 10)))" = "$plain" ] || { echo "a fourth column"; exit 1; }
import -window root "$shot"

xdotool windowfocus --sync "$window" || true
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || { echo "the editor ended with $status"; cat "$log"; exit 1; }
echo "screenshot: $shot"
