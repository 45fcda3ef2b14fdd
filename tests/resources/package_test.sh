#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks its files and their modes, its
# dependencies and lintian's verdict, unpacks it into a scratch root and checks there that
# the file type and the menu entries are sound, that the tools answer and that the editor
# starts headless and takes a second launch's file.
# Usage (under dbus-run-session): package_test.sh BUILD_TREE OUTPUT_FOLDER
set -euo pipefail
build=$1
out=$2/package
rm -rf "$out"
mkdir -p "$out/home"

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" > "$out/cpack.log" ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/lumora_*_amd64.deb)
[ "$(basename "$deb")" = "lumora_$(dpkg-deb -f "$deb" Version)_amd64.deb" ] ||
    { echo "unexpected package name $deb"; exit 1; }

dpkg-deb --contents "$deb" | awk '{ print $1, $6 }' > "$out/contents"
expect() { # expect MODE PATH: the package holds PATH with these permissions
    grep -qxF -e "$1 ./$2" "$out/contents" || { echo "no $1 $2 in the package"; cat "$out/contents"; exit 1; }
}
expect -rwxr-xr-x usr/lib/lumora.so
expect -rw-r--r-- usr/lib/lumora/lumora-settings.so
expect -rwxr-xr-x usr/lib/lumora-editor/lumora-editor
expect -rw-r--r-- usr/lib/lumora-editor/Lumora/Deutsch
expect lrwxrwxrwx usr/bin/lumora-editor
for tool in lumora-rc lumora-dump lumora-settype lumora-check lumora-po; do
    expect -rwxr-xr-x "usr/bin/$tool"
    expect -rw-r--r-- "usr/share/man/man1/$tool.1.gz"
done
for dictionary in 00-English 10-Deutsch 10-Francais; do
    expect -rw-r--r-- "etc/xdg/Lumora/$dictionary"
done
for page in lumora-editor lumora-settings; do
    expect -rw-r--r-- "usr/share/man/man1/$page.1.gz"
    expect -rw-r--r-- "usr/share/applications/$page.desktop"
done
expect -rw-r--r-- usr/share/mime/packages/lumora.xml
expect -rw-r--r-- usr/include/lumora.h
expect -rw-r--r-- usr/share/pkgconfig/lumora.pc
for file in LumoraConfig LumoraConfigVersion LumoraTargets LumoraResources; do
    expect -rw-r--r-- "usr/lib/cmake/Lumora/$file.cmake"
done
for library in client client_lookup interface display app storage kernel; do
    expect -rw-r--r-- "usr/lib/liblumora_$library.a"
done
for header in client/LumoraDictionary.h platform/interface/Window.h platform/kernel/Types.h; do
    expect -rw-r--r-- "usr/include/lumora/$header"
done
for icon in apps/lumora-editor apps/lumora-settings mimetypes/application-x-vnd.Corvane-LumoraDict; do
    expect -rw-r--r-- "usr/share/icons/hicolor/scalable/$icon.svg"
    for size in 16 22 24 32 48 64 128 256; do
        expect -rw-r--r-- "usr/share/icons/hicolor/${size}x$size/$icon.png"
    done
done

# Dependencies come from the binaries; the dictionaries under /etc are conffiles.
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || { echo "no libc6 in Depends"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || { echo "no SDL in Depends"; exit 1; }
# Every font package the scripts install for the translators' scripts comes with the
# package: the core families as a dependency, the large ones recommended.
fonts=$(grep -o 'fonts-noto[a-z-]*' "$(dirname "$0")/../../scripts/install-deps.sh" | sort -u)
[ -n "$fonts" ] || { echo "no fonts found in install-deps.sh"; exit 1; }
listed() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
listed Depends | grep -qxF fonts-noto-core || { echo "fonts-noto-core is not in Depends"; exit 1; }
for font in $fonts; do
    listed Depends | grep -qxF "$font" || listed Recommends | grep -qxF "$font" ||
        { echo "$font is neither in Depends nor in Recommends"; exit 1; }
done
dpkg-deb -e "$deb" "$out/control"
grep -qxF /etc/xdg/Lumora/10-Deutsch "$out/control/conffiles" || { echo "dictionaries are no conffiles"; exit 1; }
grep -qx 'activate-noawait ldconfig' "$out/control/triggers" || { echo "no ldconfig trigger"; exit 1; }

# lintian takes the longest (the static libraries' ELF listings), so it runs while the
# unpacked tree is checked; its verdict is read at the end.
background=()
trap 'kill "${background[@]}" 2>/dev/null || true' EXIT
lintian --fail-on error "$deb" > "$out/lintian.log" 2>&1 &
lintian_job=$!
background+=("$lintian_job")

root=$out/root
dpkg -x "$deb" "$root"
# Stripping the package's programs leaves the client binding's archive linkable.
nm -C --defined-only "$root/usr/lib/liblumora_client.a" > "$out/client-symbols"
grep -q "LumoraDictionary::Entry" "$out/client-symbols" ||
    { echo "the packaged client binding has lost its symbols"; exit 1; }
# The mark the package cannot carry, as its post-installation script sets it.
"$root/usr/bin/lumora-settype" "$root"/etc/xdg/Lumora/* "$root"/usr/lib/lumora-editor/Lumora/*

# The editor's entry opens dictionaries; the settings tool's names the installed library.
desktop-file-validate "$root"/usr/share/applications/*.desktop
grep -qx 'MimeType=application/x-vnd.Corvane-LumoraDict;' "$root/usr/share/applications/lumora-editor.desktop" ||
    { echo "the editor's entry names no dictionary type"; exit 1; }
for entry in lumora-editor lumora-settings; do
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$entry.desktop")
    case $program in /usr/*) ;; *) echo "$entry names $program, not an installed path"; exit 1 ;; esac
    [ -x "$root$program" ] || { echo "$entry names $program, which is not in the package"; exit 1; }
done

# The file type: a compiled dictionary matches by its first eight bytes, whatever its name;
# a file with only seven of them does not.
update-mime-database "$root/usr/share/mime"
head -c 7 "$root/etc/xdg/Lumora/10-Deutsch" > "$out/short"
cp "$root/etc/xdg/Lumora/10-Deutsch" "$out/some-name"
content_type() {
    XDG_DATA_DIRS=$root/usr/share XDG_DATA_HOME=$out/home/.local/share \
        gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
[ "$(content_type "$out/some-name")" = application/x-vnd.Corvane-LumoraDict ] ||
    { echo "a dictionary is of type $(content_type "$out/some-name")"; exit 1; }
[ "$(content_type "$out/short")" != application/x-vnd.Corvane-LumoraDict ] ||
    { echo "seven bytes make a dictionary"; exit 1; }
[ "$(content_type "$root/usr/share/mime/packages/lumora.xml")" != application/x-vnd.Corvane-LumoraDict ] ||
    { echo "any file is a dictionary"; exit 1; }

# A C program finds the header and its libraries with pkg-config.
cat > "$out/uses-header.c" <<'PROGRAM'
#define _POSIX_C_SOURCE 200809L
#include <lumora.h>
#include <dlfcn.h>
#include <stddef.h>
int main(void)
{
    /* The header declares the lookup; the program binds it at run time. */
    void* library = dlopen("lumora.so", RTLD_NOW);
    return library == NULL || dlsym(library, "get_entry") == NULL || sizeof(&get_entry) == 0;
}
PROGRAM
flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root/usr/share/pkgconfig pkg-config --cflags --libs lumora)
flags=${flags% }
[ "$flags" = "-I$root/usr/include -ldl" ] || { echo "pkg-config says $flags"; exit 1; }
# shellcheck disable=SC2086
cc -std=c11 -Wall -Werror -o "$out/uses-header" "$out/uses-header.c" $flags
LD_LIBRARY_PATH=$root/usr/lib "$out/uses-header"

# The tools, the editor and the settings tool run from the tree and answer --version and
# --help, the two programs without starting (no display, no bus name taken); the help names
# every option that the manual page lists.
for program in bin/lumora-rc bin/lumora-dump bin/lumora-settype bin/lumora-check bin/lumora-po \
               bin/lumora-editor lib/lumora.so; do
    name=$(basename "$program")
    [ "$("$root/usr/$program" --version)" = "$name $(dpkg-deb -f "$deb" Version)" ] ||
        { echo "$name --version is wrong: $("$root/usr/$program" --version 2>&1)"; exit 1; }
    "$root/usr/$program" --help > "$out/help" || { echo "$name --help failed"; exit 1; }
    grep -q "^Usage: $name" "$out/help" || { echo "$name --help shows no usage"; cat "$out/help"; exit 1; }
    page=$name
    [ "$name" = lumora.so ] && page=lumora-settings
    options=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' |
              { grep -oE '\\-\\-[a-z]+' || true; } | tr -d '\\' | sort -u)
    [ -n "$options" ] || { echo "the manual page of $name lists no options"; exit 1; }
    for option in $options; do
        grep -qE -- "$option([^a-z]|\$)" "$out/help" ||
            { echo "$name --help lacks $option, which its manual page lists"; cat "$out/help"; exit 1; }
    done
done

# A mistyped option is refused, instead of the editor opening a new dictionary of that name
# or the settings tool its window.
for refusal in "bin/lumora-editor:unknown option" "lib/lumora.so:unknown argument"; do
    program=${refusal%%:*}
    name=$(basename "$program")
    if timeout 20 "$root/usr/$program" --verison > /dev/null 2> "$out/option.log"; then
        echo "$name took an unknown option"; exit 1
    fi
    grep -qxF "$name: ${refusal#*:} --verison (see --help)" "$out/option.log" ||
        { echo "$name refused an unknown option without saying so:"; cat "$out/option.log"; exit 1; }
done

# The editor starts headless: it takes the program's name on the bus, and a second launch
# hands it a file and ends.
editor_environment=(env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS HOME="$out/home"
                    LUMORA_SYSROOT="$root" LUMORA_DISPLAY=headless)
"${editor_environment[@]}" "$root/usr/bin/lumora-editor" "$root/etc/xdg/Lumora/10-Deutsch" \
    > "$out/editor.log" 2>&1 &
editor=$!
background+=("$editor")
owner=""
for _ in $(seq 200); do
    owner=$(busctl --user status io.lumora.app.x_vnd.corvane_lumora 2>/dev/null | sed -n 's/^PID=//p' || true)
    [ -n "$owner" ] && break
    kill -0 $editor 2>/dev/null || { echo "the editor ended"; cat "$out/editor.log"; exit 1; }
    sleep 0.05
done
[ "$owner" = "$editor" ] || { echo "the editor did not start"; cat "$out/editor.log"; exit 1; }
"${editor_environment[@]}" "$root/usr/bin/lumora-editor" "$root/etc/xdg/Lumora/10-Francais" \
    >> "$out/editor.log" 2>&1 ||
    { echo "the second launch failed"; cat "$out/editor.log"; exit 1; }
kill -0 $editor || { echo "the editor ended after the second launch"; exit 1; }
wait "$lintian_job" || { cat "$out/lintian.log"; echo "lintian finds errors"; exit 1; }
echo "package: $deb"
