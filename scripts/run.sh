#!/usr/bin/env bash
# Installs what is missing, builds, stages an install (library, editor, tools, dictionaries)
# under build/stage and opens the Lumora Editor on the sample program's dictionaries; without
# a display it runs the sample aware program against the stage instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

stage="$PWD/build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install build/release --prefix /usr >/dev/null
echo "Staged install in $stage"

# The staged tree stands in for the system folders; the user's own settings still count.
run_staged() { env -u XDG_CONFIG_DIRS LUMORA_SYSROOT="$stage" "$@"; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): printing the sample program's texts instead of opening the editor."
    run_staged "$stage/usr/lib/lumora-sample/lumora-sample"
    exit 0
fi
run_staged "$stage/usr/bin/lumora-editor" "$stage/usr/lib/lumora-sample/Lumora/Deutsch" \
    "$stage"/etc/xdg/Lumora/*
