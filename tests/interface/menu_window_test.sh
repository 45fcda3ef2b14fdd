#!/usr/bin/env bash
# Opens menus of the menu probe program in a real X server on the SDL backend with real
# clicks (xdotool): a menu bar's menu and a pop-up field's, chooses an item of each, fires
# a shortcut, and keeps a screenshot of the open menu.
# Usage: menu_window_test.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
log=$out/menu-window.log
shot=$out/menu-window.png
rm -f "$log" "$shot"

source "$(dirname "$0")/../support/xvfb.sh"
mkdir -p "$out/menu-window-display"
start_xvfb "$out/menu-window-display"

printed() { grep -qF "$1" "$log" 2>/dev/null; }
wait_for() { # wait_for TEXT [SECONDS]
    for _ in $(seq $((${2:-20} * 20))); do printed "$1" && return 0; sleep 0.05; done
    echo "the program never printed '$1'; it printed:"; cat "$log"; exit 1
}
# The screen point the program reported for a line "KIND NAME X Y".
point() { grep -E "^$1 $2 " "$log" | tail -n1 | awk '{print $3, $4}'; }
# click X Y TEXT: a real click at a screen point, repeated if a busy machine lost it
# before the program reported what it does.
click() {
    for _ in $(seq 5); do
        xdotool mousemove --sync "$1" "$2" click 1
        for _ in $(seq 60); do printed "$3" && return 0; sleep 0.05; done
    done
    wait_for "$3" 1
}

# focused_window: the window with the keyboard focus, if it is a shown window of the
# program.
focused_window() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qx "$focus" || return 1
    echo "$focus"
}
# wait_for_focus WHICH: until the focus is in the main window ("main") or in a menu
# window of the program ("menu"), the window keys then go to.
wait_for_focus() {
    local focus
    for _ in $(seq 400); do
        if focus=$(focused_window); then
            [ "$1" = main ] && [ "$focus" = "$main" ] && return 0
            [ "$1" = menu ] && [ "$focus" != "$main" ] && return 0
        fi
        sleep 0.05
    done
    echo "the focus never went to the $1 window; the log:"; cat "$log"; exit 1
}
# The open menu shows in a screenshot when the row below the File title is not the
# window's grey.
menu_in_screenshot() {
    read -r x y <<< "$(point item New)"
    colour=$(convert "$shot" -format "%[pixel:p{$((x - 20)),$((y - 12))}]" info:)
    case "$colour" in "srgb(224,224,224)"|"gray(224)"|"grey(224)") return 1 ;; esac
}

LUMORA_DISPLAY=sdl "$program" > "$log" 2>&1 &
app=$!
pids+=($app)
wait_for "backend sdl"
wait_for "shown"
main=$(find_window menus) || { echo "the window never showed; it printed:"; cat "$log"; exit 1; }
# With no window manager the program's own activation gives the window the focus.
wait_for_focus main

read -r x y <<< "$(point title File)"
click "$x" "$y" "opened File"
wait_for_focus menu
# The menu window has the focus before its first drawing reaches the screen.
for _ in $(seq 100); do
    import -window root "$shot"
    menu_in_screenshot && break
done
read -r x y <<< "$(point item Open)"
click "$x" "$y" "chose Open"
wait_for_focus main

read -r x y <<< "$(point field languages)"
# The field's menu reports nothing itself; its item is chosen by the keyboard.
xdotool mousemove --sync "$x" "$y" click 1
wait_for_focus menu
xdotool key Down Return
wait_for "chose Deutsch"
wait_for_focus main

# Alt with a title's first letter opens that menu from the keyboard.
xdotool key alt+e
wait_for "opened Edit"
wait_for_focus menu
xdotool key Down Return
wait_for "chose Cut"
wait_for_focus main

# The shortcut of Quit, with Ctrl as the Command key.
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?

fail=0
grep -qxF "quit" "$log" || { echo "the program did not quit on Ctrl+Q"; fail=1; }
[ "$status" -eq 0 ] || { echo "the program ended with $status"; fail=1; }
menu_in_screenshot || { echo "no menu in the screenshot"; fail=1; }
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshot: $shot"
