# Shared by the tests that run the editor in a real X server over a tree of their own.
# Source it after tests/support/xvfb.sh.

# make_editor_tree TREE SETTYPE [COMMON...]: a fresh tree with the system's and the user's
# folders, each COMMON installed as a marked common dictionary.
make_editor_tree() {
    local tree=$1 settype=$2 common
    shift 2
    mkdir -p "$tree/sysroot/etc/xdg/Lumora" "$tree/home/.config"
    for common in "$@"; do
        cp "$common" "$tree/sysroot/etc/xdg/Lumora/"
        "$settype" "$tree/sysroot/etc/xdg/Lumora/$(basename "$common")"
    done
}

# start_editor EDITOR TREE LOG [FILE...]: the editor on the SDL backend over the tree, with
# nothing of the machine's own settings, its output in LOG. Sets `app` to its pid and
# `main` to its window, or fails the test with the log when no window shows.
start_editor() {
    local editor=$1 tree=$2 log=$3
    shift 3
    HOME=$tree/home LUMORA_SYSROOT=$tree/sysroot LUMORA_DISPLAY=sdl \
        env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS "$editor" "$@" > "$log" 2>&1 &
    app=$!
    pids+=("$app")
    main=$(find_window "Lumora Editor") || { echo "no editor window"; cat "$log"; exit 1; }
}
