#!/usr/bin/env bash
# Builds the libraries the Windows cross build needs and Debian ships for Linux only: libpng and libjpeg from
# Debian's own source packages, and GoogleTest from /usr/src/googletest. Installs them into the folder given
# (the cross build's VORLANE_MINGW_DEPS), once: later runs find them there.
# The source packages come through a private apt list folder, so the machine's apt configuration stays untouched.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

deps=$(mkdir -p "$1" && cd "$1" && pwd)
stamp="$deps/.built"
[ -f "$stamp" ] && exit 0

toolchain="$root/cmake/mingw-w64-x86_64.cmake"
work="$deps/work"
apt_dir="$work/apt"
rm -rf "$work"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# The machine's Debian sources, as source entries: the same mirror and suites, so the versions match its packages.
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed -n '/^Types:/s/ deb\b/ deb-src/;p' "$list" | awk -v RS= -v ORS='\n\n' '/Types:.*deb-src/ && /URIs:.*debian/' \
        >> "$apt_dir/sources.list.d/debian-src.sources"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list"
else
    : > "$apt_dir/sources.list"
fi

apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" update -q

# The version the Linux build links comes first; a mirror that lacks its files gets the next version it lists.
fetch_source() # source package, binary package built from it
{
    local installed
    installed=$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)
    for version in $installed $(apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p'); do
        rm -rf "${work:?}/src/$1" && mkdir -p "$work/src/$1"
        (cd "$work/src/$1" && apt-get "${apt_options[@]}" source -q "$1=$version") && return 0
    done
    echo "No source of $1 could be fetched" >&2
    return 1
}
fetch_source libjpeg-turbo libjpeg62-turbo-dev
fetch_source libpng1.6 libpng-dev

cross_build() # source folder, then the project's own options
{
    local source=$1
    shift
    local build="$work/build-$(basename "$source")"
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DVORLANE_MINGW_DEPS="$deps" -DCMAKE_INSTALL_PREFIX="$deps" "$@"
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

# The SIMD code of libjpeg-turbo needs nasm; the plug-in decodes no JPEG on the audio path, so the C code serves.
jpeg_source=$(find "$work/src/libjpeg-turbo" -maxdepth 1 -mindepth 1 -type d)
cross_build "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# JUCE's JPEG loader reads the library's internal header too, which Debian's libjpeg62-turbo-dev installs.
cp "$jpeg_source/jpegint.h" "$deps/include/"
# JUCE includes jpeglib.h inside a namespace of its own after windows.h, whose `boolean` would keep the header from
# declaring one there. Declaring the same type again is valid, so the guard goes; the library's ABI is unchanged.
perl -0pi -e 's/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;\n)#endif\n/$1/' "$deps/include/jconfig.h"
if grep -q '__RPCNDR_H__' "$deps/include/jconfig.h"; then
    echo "jconfig.h no longer has the expected boolean guard" >&2
    exit 1
fi
cross_build "$(find "$work/src/libpng1.6" -maxdepth 1 -mindepth 1 -type d)" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
cross_build /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

rm -rf "$work"
touch "$stamp"
