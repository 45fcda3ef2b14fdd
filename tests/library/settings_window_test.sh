#!/usr/bin/env bash
# Runs lumora.so as the settings program in a real X server on the SDL backend, opens its
# language menu and picks German with real clicks, then checks the settings file and the
# relabelled window and keeps a screenshot.
# Usage: settings_window_test.sh LUMORA_SO LUMORA_DUMP LUMORA_SETTYPE OUTPUT_FOLDER DICTIONARY...
set -euo pipefail
library=$1
dump=$2
settype=$3
out=$4/settings-window
shift 4
rm -rf "$out"
mkdir -p "$out/tree/sysroot/etc/xdg/Lumora" "$out/tree/home/.config"
for dictionary in "$@"; do
    cp "$dictionary" "$out/tree/sysroot/etc/xdg/Lumora/"
    "$settype" "$out/tree/sysroot/etc/xdg/Lumora/$(basename "$dictionary")"
done
settings=$out/tree/home/.config/lumora_settings
shot=$out/settings-window.png
log=$out/settings-window.log

source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb "$out"

HOME=$out/tree/home LUMORA_SYSROOT=$out/tree/sysroot LUMORA_DISPLAY=sdl \
    env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS "$library" > "$log" 2>&1 &
app=$!
pids+=($app)

window=$(find_window "Lumora Settings") || { echo "no settings window"; cat "$log"; exit 1; }
sleep 0.5

# The menu's box starts right of the label "Language:" in the field at (10, 90); its
# first item opens just below the field, its second one line further down.
picked=""
for _ in $(seq 5); do
    xdotool mousemove --sync --window "$window" 90 97 click 1
    sleep 0.5
    xdotool mousemove_relative --sync 0 36 click 1
    if relabelled=$(find_window "Lumora-Einstellungen" 3); then picked=yes; break; fi
done
import -window root "$shot"
[ -n "$picked" ] || { echo "the window was not relabelled in German"; cat "$log"; exit 1; }

fail=0
stored=$("$dump" "$settings")
grep -qF "'LONG' 1 = 'deu\\0'" <<<"$stored" || { echo "settings hold: $stored"; fail=1; }
grep -qF "'lunt' 1 = hex \"01\"" <<<"$stored" || { echo "notify flag: $stored"; fail=1; }
kill -0 "$app" 2>/dev/null || { echo "the program ended early"; fail=1; }
[ "$relabelled" = "$window" ] || { echo "another window was relabelled"; fail=1; }
if [ "$fail" -ne 0 ]; then echo "log:"; cat "$log"; exit 1; fi
echo "screenshot: $shot"
