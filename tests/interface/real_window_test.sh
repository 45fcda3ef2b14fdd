#!/usr/bin/env bash
# Runs the probe program in a real X server on the SDL backend: clicks and types into its
# two windows with xdotool, renames, moves and resizes them, copies and pastes through the
# desktop clipboard, opens a text field and checks that SDL is told its caret for the
# input method's candidate window (again once the window has the focus back), checks that
# the program saw all of it and drew its square, and keeps a screenshot. Usage: real_window_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
log=$out/real-window.log
shot=$out/real-window.png
rm -f "$log" "$shot"

source "$(dirname "$0")/../support/xvfb.sh"
mkdir -p "$out/real-window-display"
start_xvfb "$out/real-window-display"

printed() { grep -qxF "$1" "$log" 2>/dev/null; }
wait_for() { # wait_for LINE [SECONDS]: until the program has printed the line
    for _ in $(seq $((${2:-20} * 20))); do printed "$1" && return 0; sleep 0.05; done
    echo "the program never printed '$1'; it printed:"; cat "$log"; exit 1
}
# click WINDOW X Y LINE: a click that a busy machine may lose before the window has
# settled is given again until the program reports it.
click() {
    for _ in $(seq 5); do
        xdotool mousemove --sync --window "$1" "$2" "$3" click 1
        for _ in $(seq 60); do printed "$4" && return 0; sleep 0.05; done
    done
    wait_for "$4" 1
}

LUMORA_DISPLAY=sdl "$program" > "$log" 2>&1 &
app=$!
pids+=($app)
wait_for "backend sdl"
wait_for "drawn probe"
wait_for "drawn other"
first=$(find_window first) || { echo "no window named first"; exit 1; }
second=$(find_window second) || { echo "no window named second"; exit 1; }

click "$first" 30 40 "down probe 30 40"
xdotool windowfocus --sync "$first" || true
xdotool type --delay 30 "ab"
xdotool key Return Tab Left Page_Down
wait_for "key 12"

import -window root "$shot"
# The first window's content starts at (100, 100); its square covers (10, 10) to (59, 59).
colour=$(convert "$shot" -format '%[pixel:p{130,130}]' info:)
outside=$(convert "$shot" -format '%[pixel:p{175,130}]' info:)

# A new title reaches the desktop.
xdotool key t
wait_for "titled"
[ "$(find_window "Lumora renamed")" = "$first" ] || { echo "the renamed window is another one"; exit 1; }

# The desktop clipboard, both ways.
xdotool key c
wait_for "copied"
copied=$(timeout 10 xclip -o -selection clipboard)
printf 'vom Desktop' | xclip -selection clipboard -i &
pids+=($!)
sleep 0.3
xdotool key v
wait_for "pasted vom Desktop"

# A text field with the focus places the input method's candidate window at its caret.
xdotool key i
wait_for "key i"
caret=$(grep -m1 '^caret ' "$log" | cut -d' ' -f2-3)
[ -n "$caret" ] || { echo "the program printed no caret"; cat "$log"; exit 1; }
told() { grep -c "^text input rect $caret " "$log" || true; }
for _ in $(seq 100); do [ "$(told)" -ge 1 ] && break; sleep 0.05; done
[ "$(told)" -ge 1 ] || { echo "SDL was not told the caret $caret:"; cat "$log"; exit 1; }

# The second window takes clicks of its own; the desktop moves and resizes it.
click "$second" 15 25 "down other 15 25"
xdotool windowfocus --sync "$second" || true
xdotool windowsize "$second" 300 200
wait_for "resized second 299 199"
xdotool windowmove "$second" 520 300
wait_for "moved second 520 300"

xdotool windowfocus --sync "$first" || true
# The window that has the focus back tells SDL its caret again.
for _ in $(seq 100); do [ "$(told)" -ge 2 ] && break; sleep 0.05; done
[ "$(told)" -ge 2 ] || { echo "SDL was not told the caret again:"; cat "$log"; exit 1; }

# An input method's events in SDL's queue: the preedits reach the field whole, with the
# cursor in bytes; the commit, in two parts in the queue, goes in once; the key typed after
# it stays a key.
xdotool key exclam
wait_for "field key x"
nihongo=$'\u65e5\u672c\u8a9e'
kana=$'\u306b\u307b\u3093\u3054'
for line in $'preedit \u306b\u307b 3 6' "preedit $kana$kana$kana 36 36" \
    "commit $nihongo$nihongo$nihongo" "text ab$nihongo$nihongo${nihongo}xc"; do
    grep -qxF "$line" "$log" || { echo "missing: $line"; cat "$log"; exit 1; }
done
[ "$(grep -c '^commit ' "$log")" -eq 1 ] || { echo "the commit came in parts:"; cat "$log"; exit 1; }
xdotool mousemove --sync --window "$first" 30 40 click 1
xdotool key q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?

fail=0
for line in "key a" "key b" "key 10" "key 9" "key 28" "key 12" "key q" "quit"; do
    grep -qxF "$line" "$log" || { echo "missing: $line"; fail=1; }
done
case "$colour" in red|"srgb(255,0,0)") ;; *) echo "square shows $colour, not red"; fail=1 ;; esac
case "$outside" in "srgb(220,220,220)"|"gray(220)"|"grey(220)") ;; *) echo "background shows $outside"; fail=1 ;; esac
[ "$copied" = "Grüße aus Lumora" ] || { echo "the desktop clipboard holds '$copied'"; fail=1; }
[ "$status" -eq 0 ] || { echo "the program ended with $status"; fail=1; }
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshot: $shot"
