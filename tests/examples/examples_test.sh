#!/usr/bin/env bash
# Installs a build tree into a scratch root and builds the examples out of tree against it,
# as a programmer outside the tree does: the C sample with its Makefile and pkg-config, the
# window example with find_package(Lumora) and the resource functions, then installed. Runs
# both headless and checks their texts: German from the installed dictionaries when the
# user's language is German, the built-in English for a program's own texts where a
# language has none of them, and the window relabelled when the settings tool broadcasts a
# new language.
# Usage (under dbus-run-session): examples_test.sh SOURCE_TREE BUILD_TREE OUTPUT_FOLDER
set -euo pipefail
source=$1
build=$2
out=$3/examples
rm -rf "$out"
mkdir -p "$out/home" "$out/config" "$out/c-sample"
root=$out/root

fail() { echo "$*"; exit 1; }
DESTDIR=$root cmake --install "$build" --prefix /usr > "$out/install.log" ||
    { cat "$out/install.log"; exit 1; }

# The user's default language, kept as the settings tool keeps it.
set_language() {
    printf "'LONG' 1 = '%s\\\\0'\n" "$1" > "$out/settings.lrc"
    "$root/usr/bin/lumora-rc" -o "$out/config/lumora_settings" "$out/settings.lrc"
}
installed=(env -u XDG_CONFIG_DIRS -u DISPLAY -u WAYLAND_DISPLAY HOME="$out/home"
           XDG_CONFIG_HOME="$out/config" LUMORA_SYSROOT="$root" LUMORA_DISPLAY=headless)

# C: the header and the resource compiler from pkg-config, and only from the scratch root.
(cd "$out/c-sample" &&
    PKG_CONFIG_LIBDIR=$root/usr/share/pkgconfig \
        make -s -f "$source/examples/c-sample/Makefile" \
        PKG_CONFIG="pkg-config --define-variable=prefix=$root/usr" CFLAGS="-Wall -Wextra -Werror") ||
    fail "the C sample does not build against the install"

# The sample's first block shows the texts in the user's default language.
default_block() {
    "${installed[@]}" "$out/c-sample/lumora-sample" > "$out/sample.log" ||
        { cat "$out/sample.log"; fail "the C sample failed"; }
    awk '/^English/ { shown = 1; next } /^$/ { if (shown) exit } shown' "$out/sample.log"
}
expect_block() { # expect_block LANGUAGE EXPECTED-LINES
    set_language "$1"
    block=$(default_block)
    [ "$block" = "$2" ] || { echo "in $1 the C sample shows:"; echo "$block"; echo "expected:"; echo "$2"; exit 1; }
}
expect_block deu "$(printf '  %-18s %s\n' \
    'program name:' 'Lumora Sample' \
    'greeting:' 'Hallo! Dieser Text kommt aus dem Anwendungswörterbuch.' \
    'German only:' 'Diesen Eintrag gibt es nur im deutschen Anwendungswörterbuch.' \
    'closing:' 'Goodbye.' \
    'common "Save":' 'Speichern' \
    'common "Cancel":' 'Abbrechen')"
# French has no application dictionary: the built-in English, and for the entry only German
# has, the French common dictionary's placeholder.
expect_block fra "$(printf '  %-18s %s\n' \
    'program name:' 'Lumora Sample' \
    'greeting:' 'Hello! This text is built into the program.' \
    'German only:' '0x00000003 indisponible' \
    'closing:' 'Goodbye.' \
    'common "Save":' 'Enregistrer' \
    'common "Cancel":' 'Annuler')"

# C++: the package found under the scratch root, whatever else the machine has installed.
# With Make, CMake's default generator: unlike Ninja, which this tree builds with, it makes
# no folder for an output, so a resource function that leaves that to it fails here.
cmake -S "$source/examples/window" -B "$out/window" -G "Unix Makefiles" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$out/window-configure.log" 2>&1 ||
    { cat "$out/window-configure.log"; fail "the window example does not configure"; }
grep -qxF "Lumora_DIR:PATH=$root/usr/lib/cmake/Lumora" "$out/window/CMakeCache.txt" ||
    fail "find_package took $(grep '^Lumora_DIR' "$out/window/CMakeCache.txt")"
cmake --build "$out/window" > "$out/window-build.log" 2>&1 ||
    { cat "$out/window-build.log"; fail "the window example does not build"; }
# Run as installed: the install keeps the attached texts and marks the dictionary.
cmake --install "$out/window" --prefix "$out/window-install" > "$out/window-install.log" 2>&1 ||
    { cat "$out/window-install.log"; fail "the window example does not install"; }

set_language deu
# The program itself is the co-process, so that the end of the test ends it.
coproc window { exec "${installed[@]}" "$out/window-install/lib/window-example/window-example" 2> "$out/window.log"; }
# shellcheck disable=SC2154 # coproc sets window_PID
program=$window_PID
trap '{ kill "$program" && wait "$program"; } 2>/dev/null || true' EXIT
expect_labels() { # expect_labels WHEN EXPECTED-LINE
    local line
    read -r -t 30 line <&"${window[0]}" ||
        { cat "$out/window.log"; fail "the window example showed nothing $1"; }
    [ "$line" = "$2" ] || fail "$1 the window example shows $line, not $2"
}
broadcast_language() { # what the settings tool sends to every running program
    busctl --user emit /io/lumora/Roster io.lumora.Roster1 Broadcast \
        'ua{sv}' 0x4C55554C 1 langid i "$1"
}
german='title="Lumora-Beispiel" file="Datei" quit="Beenden" greeting="Hallo! Wähle unten eine Sprache, und das Fenster folgt." language="Sprache:"'
expect_labels "at start in German" "$german"
broadcast_language $((0x66726100)) # 'fra\0'
expect_labels "in French" 'title="Lumora Example" file="Fichier" quit="Quitter" greeting="Hello! Pick a language below and the window follows." language="Language:"'
broadcast_language $((0x64657500)) # 'deu\0'
expect_labels "back in German" "$german"
echo "examples: built and ran against $root"
