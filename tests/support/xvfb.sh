# Shared by the tests that drive programs in a real X server. Source it, then call
# start_xvfb FOLDER: it starts Xvfb on a free display number (written to
# FOLDER/display-number), exports DISPLAY, and kills Xvfb and every pid added to `pids`
# when the script ends.

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

start_xvfb() {
    local folder=$1
    # Xvfb picks a free display number itself and writes it to the descriptor. Two servers
    # starting at once may pick the same number and one of them gives up: start again.
    for _ in $(seq 5); do
        rm -f "$folder/display-number"
        exec {xvfb_fd}> >(cat > "$folder/display-number")
        Xvfb -displayfd "$xvfb_fd" -screen 0 1024x768x24 -nolisten tcp 2>> "$folder/xvfb.log" &
        local server=$!
        exec {xvfb_fd}>&-
        for _ in $(seq 100); do
            [ -s "$folder/display-number" ] && break
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$folder/display-number" ] && kill -0 "$server" 2>/dev/null; then
            pids+=("$server")
            export DISPLAY=":$(head -n1 "$folder/display-number")"
            return 0
        fi
        kill "$server" 2>/dev/null || true
    done
    echo "Xvfb did not start:"; cat "$folder/xvfb.log"; exit 1
}

# find_window TITLE [SECONDS]: the first visible window of that title. xdotool gives up
# on a window that goes away while it searches (SDL makes and drops helper windows at
# start), so the search is tried again until it finds one. A program built with a sanitizer
# on a loaded machine may take most of a minute to show its first window.
find_window() {
    for _ in $(seq $((${2:-60} * 10))); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_until SECONDS COMMAND...: runs the command until it succeeds; fails after SECONDS.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 20))); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# no_window TITLE: true when no visible window has that title.
no_window() { [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ]; }

# suppress_system_leaks FOLDER: under the address sanitizer, leaves out of the leak report
# what the system libraries keep to the end: fontconfig a little of its configuration, read
# in pango's start-up thread, and libdbus the connection SDL tries at start. Nothing of ours
# is in those stacks.
suppress_system_leaks() {
    printf 'leak:libfontconfig.so\nleak:libdbus-1.so\n' > "$1/lsan.supp"
    export LSAN_OPTIONS="suppressions=$1/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# settled_screenshot WINDOW FILE [CROP]: a screenshot of the window (cut to the geometry
# CROP, as convert takes it, when given) once two in a row agree: a window shows a change
# some moments after the key that made it.
settled_screenshot() {
    local window=$1 file=$2 crop=${3:-} previous="" now
    for _ in $(seq 100); do
        import -window "$window" "$file.window.png" 2>/dev/null || { sleep 0.05; continue; }
        if [ -n "$crop" ]; then
            convert "$file.window.png" -crop "$crop" +repage "$file"
        else
            mv "$file.window.png" "$file"
        fi
        now=$(md5sum < "$file")
        [ "$now" = "$previous" ] && return 0
        previous=$now
        sleep 0.1
    done
    return 1
}
