#!/usr/bin/env bash
# Installs what is missing, builds, stages an install (library, tools, sample dictionaries)
# under build/stage and runs the sample aware program against it.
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
env -u XDG_CONFIG_DIRS LUMORA_SYSROOT="$stage" "$stage/usr/lib/lumora-sample/lumora-sample"
