#!/usr/bin/env bash
# Runs the editor in a real X server on the SDL backend on a small dictionary: types a text
# into the first cell and saves it with Ctrl+S, types another into the second cell, then
# closes the window through its close box (the request a window manager sends for it) and
# answers the save question with the keyboard: Escape first (the editor stays and the file
# keeps the first save), then Enter (Save: the editor ends). lumora-dump checks the file.
# Usage: save_real_window_test.sh EDITOR LUMORA_RC LUMORA_DUMP CLOSE_REQUEST OUTPUT_FOLDER
set -euo pipefail
editor=$1
rc=$2
dump=$3
close_request=$4
out=$5/save-real-window
rm -rf "$out"
tree=$out/tree
log=$out/editor.log
source "$(dirname "$0")/../../support/xvfb.sh"
source "$(dirname "$0")/editor_tree.sh"
make_editor_tree "$tree" ""

source_of() {
    printf "'LONG' 1 = 'deu\\\\0'\n'CSTR' 0 = \"Deutsch\"\n'TEXT' 0 = \"\"\n"
    printf "'CSTR' 1 = \"%s\"\n'CSTR' 2 = \"%s\"\n'CSTR' 3 = \"drei\"\n'LONG' 2 = %d\n" "$@"
}
source_of eins zwei 4 > "$out/Document.lrc"
"$rc" --dictionary -o "$tree/Document" "$out/Document.lrc"
# What the file must hold after each save, in lumora-dump's words.
expect() {
    source_of "$@" > "$out/expected.lrc"
    "$rc" -o "$out/expected" "$out/expected.lrc"
    "$dump" "$out/expected"
}
first_saved=$(expect "first edit" zwei 10)
both_saved=$(expect "first edit" "second edit" 11)
holds() { [ "$("$dump" "$tree/Document" 2>/dev/null)" = "$1" ]; }

start_xvfb "$out"
suppress_system_leaks "$out"
start_editor "$editor" "$tree" "$log" "$tree/Document"
fail() { echo "$1; the editor's log:"; cat "$log"; exit 1; }
running() { kill -0 "$app" 2>/dev/null; }
ended() { ! running; }

# The window's keys run in order on its thread: Enter opens the in-place editor on the
# current cell with its text selected, the typed text replaces it, Enter commits it.
xdotool windowfocus --sync "$main"
xdotool key Return
xdotool type --delay 20 "first edit"
xdotool key Return ctrl+s
wait_until 60 holds "$first_saved" || fail "Ctrl+S did not save the first edit"

# The save ran after the in-place editor had closed, so the grid has the keys again.
xdotool key Down Return
xdotool type --delay 20 "second edit"
xdotool key Return

# ask_on_close KEY: closes the editor window through its close box and answers the
# question about the unsaved document with the key.
ask_on_close() {
    "$close_request" "$main" || fail "the editor window takes no close request"
    local alert
    alert=$(find_window "Save Dictionary") || fail "closing asked no question"
    xdotool windowfocus --sync "$alert"
    xdotool key "$1"
    wait_until 60 no_window "Save Dictionary" || fail "$1 left the question open"
}

# Escape is Cancel: the editor stays open and the file keeps the first save.
ask_on_close Escape
running || fail "Cancel ended the editor"
[ -n "$(xdotool search --onlyvisible --name "^Lumora Editor\$" 2>/dev/null)" ] ||
    fail "Cancel closed the editor window"
holds "$first_saved" || fail "Cancel changed the file: $("$dump" "$tree/Document")"

# Enter is Save: the second edit is written and the editor ends.
ask_on_close Return
wait_until 60 ended || fail "the editor did not end after Save"
wait "$app" || fail "the editor ended with status $?"
holds "$both_saved" || fail "the file does not hold both edits: $("$dump" "$tree/Document")"
echo "saved: $tree/Document"
