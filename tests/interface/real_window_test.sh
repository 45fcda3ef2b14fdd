#!/usr/bin/env bash
# Runs the probe program in a real X server on the SDL backend, clicks and types into it
# with xdotool, checks that it saw the input and drew its square, and keeps a screenshot.
# Usage: real_window_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
log=$out/real-window.log
shot=$out/real-window.png
rm -f "$log" "$shot"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
exec {fd}> >(cat > "$out/display-number")
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
for _ in $(seq 100); do [ -s "$out/display-number" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$out/display-number")"

wait_for() { # wait_for LINE: until the program has printed the line
    for _ in $(seq 200); do grep -qxF "$1" "$log" 2>/dev/null && return 0; sleep 0.05; done
    echo "the program never printed '$1'; it printed:"; cat "$log"; exit 1
}

LUMORA_DISPLAY=sdl "$program" > "$log" 2>&1 &
app=$!
pids+=($app)
wait_for "backend sdl"
wait_for "drawn"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Lumora real window" | head -n1)

xdotool mousemove --window "$window" 30 40 click 1
wait_for "down 30 40"
xdotool windowfocus --sync "$window" || true
xdotool type --delay 30 "ab"
xdotool key Return Tab Left Page_Down
wait_for "key 12"

import -window root "$shot"
# The window's content starts at (100, 100); its square covers (10, 10) to (59, 59).
colour=$(convert "$shot" -format '%[pixel:p{130,130}]' info:)
outside=$(convert "$shot" -format '%[pixel:p{175,130}]' info:)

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
[ "$status" -eq 0 ] || { echo "the program ended with $status"; fail=1; }
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshot: $shot"
