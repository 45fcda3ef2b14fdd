#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when any is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build make pkg-config binutils
    zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    gettext iso-codes nlohmann-json3-dev
    libsdl2-dev libcairo2-dev libpango1.0-dev libsystemd-dev
    xvfb xdotool xclip x11-utils libx11-dev imagemagick fonts-dejavu-core dbus dbus-bin systemd
    # Every script a translator writes: the core families (Latin, Greek, Cyrillic, Arabic,
    # Hebrew, the Indic scripts, Thai, Georgian, Armenian, Ethiopic), Chinese, Japanese
    # and Korean, and colour emoji; fontconfig falls back across them.
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    # The package, its icons and the checks of its desktop files.
    librsvg2-bin lintian dpkg-dev fakeroot file shared-mime-info desktop-file-utils
    libglib2.0-bin
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
