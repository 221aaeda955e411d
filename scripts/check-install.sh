#!/usr/bin/env bash
# Builds the library as a user or a distribution does (no options), installs
# it into a staging prefix and moves that elsewhere, then proves the moved
# package alone is enough: every installed header compiles on its own, no
# internal header or symbol is shipped, pkg-config finds it where it lies now,
# the installed tool runs, a separate host project builds against it with
# find_package and runs, and shows the German catalogue from the prefix.
# Usage: check-install.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j "$jobs" >/dev/null
cmake --install "$work/build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$prefix"
# Nothing below may find the package through the environment.
unset LD_LIBRARY_PATH PKG_CONFIG_PATH
mkdir -p "$work/empty" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work XDG_DATA_HOME=$work/empty XDG_DATA_DIRS=$work/empty \
    XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen

include=$prefix/include/VelBookmarks
libdir=$(dirname "$(find "$prefix" -name 'libVelBookmarks.so' | head -n 1)")
fail() { echo "check-install: $*" >&2; exit 1; }

[ -f "$include/velbookmarks.h" ] || fail "no umbrella header in $include"
if ls "$include" | grep -q '_p\.h$'; then fail "private headers installed: $(ls "$include" | grep '_p\.h$')"; fi
[ -L "$libdir/libVelBookmarks.so.0" ] || fail "no SOVERSION link libVelBookmarks.so.0 in $libdir"
[ -f "$libdir/cmake/VelBookmarks/VelBookmarksConfigVersion.cmake" ] || fail "no CMake version file"
# Every class, namespace and member the library exports is named in an
# installed header (or made by moc for one); internals are exported by
# developer builds only.
words=$( (grep -ohE '[A-Za-z_][A-Za-z0-9_]*' "$include"/*.h
    printf '%s\n' metaObject qt_metacall qt_metacast qt_static_metacall staticMetaObject) | sort -u)
internal=$(nm -D --defined-only -C "$libdir/libVelBookmarks.so.0" | cut -d' ' -f3- |
    sed -E 's/^(typeinfo name for|typeinfo for|vtable for|VTT for|(non-)?virtual thunk to) //' |
    grep -oE '^[A-Za-z_][A-Za-z0-9_]*::~?[A-Za-z_][A-Za-z0-9_]*' | grep -v '^std::' | sort -u |
    awk -v known="$words" 'BEGIN { n = split(known, k, "\n"); for (i = 1; i <= n; i++) w[k[i]] = 1 }
        { split($0, p, "::"); m = p[2]; sub(/^~/, "", m); if (!(p[1] in w) || !(m in w)) print }')
[ -z "$internal" ] || fail "the installed library exports internals:" $internal

export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(realpath "$(pkg-config --variable=prefix VelBookmarks)")" = "$(realpath "$prefix")" ] ||
    fail "pkg-config's prefix is $(pkg-config --variable=prefix VelBookmarks), not $prefix"
cflags=$(pkg-config --cflags VelBookmarks)
for header in "$include"/*.h; do
    name=$(basename "$header")
    echo "#include <$name>" | g++ -std=c++17 -fPIC -fsyntax-only -Wall -Wextra -Werror \
        $cflags -x c++ - || fail "$name does not compile on its own"
done
cat >"$work/pc.cpp" <<'CPP'
#include <velbookmarks.h>
int main() { return VelBookmark().isNull() ? 0 : 1; }
CPP
g++ -std=c++17 -fPIC "$work/pc.cpp" -o "$work/pc" $(pkg-config --cflags --libs VelBookmarks) ||
    fail "a program does not build with pkg-config's flags"
LD_LIBRARY_PATH=$libdir "$work/pc" || fail "the program built with pkg-config's flags fails"

# The installed programs find the installed library by themselves.
tool=$prefix/bin/velbookmarks
"$tool" --file "$work/tool.xml" add "Qt" https://www.qt.io/ >/dev/null ||
    fail "the installed tool does not run (RUNPATH: $(readelf -d "$tool" | grep -E 'R(UN)?PATH'))"
"$tool" --file "$work/tool.xml" list | grep -q 'https://www.qt.io/' ||
    fail "the installed tool does not list what it added"
editor=$prefix/bin/veleditbookmarks
"$editor" --version >/dev/null ||
    fail "the installed editor does not run (RUNPATH: $(readelf -d "$editor" | grep -E 'R(UN)?PATH'))"

cmake -S "$src/examples/minimal-host" -B "$work/host" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/host" -j "$jobs" >/dev/null
out=$(cd "$work" && "$work/host/minimal-host" "$work/collection.xml" --smoke)
echo "$out"
grep -q 'Add Bookmark' <<<"$out" || fail "the minimal host's menu has no command"
# German from the catalogue below the prefix, found through the library's own place.
out=$(cd "$work" && LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE= \
    "$work/host/minimal-host" "$work/collection.xml" --smoke)
grep -q 'Lesezeichen &hinzuf' <<<"$out" || fail "no German menu from the prefix's catalogue: $out"
echo "check-install: moved package, pkg-config, tool, headers, minimal host and German all fine"
