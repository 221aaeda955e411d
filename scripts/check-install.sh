#!/usr/bin/env bash
# Installs the library from a default build (no options: what a user or a
# distribution builds) into a temporary prefix, then proves the installed
# package alone is enough: every installed header compiles on its own, no
# internal header or symbol is shipped, and a separate host project builds
# against it with find_package and runs.
# Usage: check-install.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build" -j "$jobs" >/dev/null
cmake --install "$work/build" >/dev/null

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
cflags=$(pkg-config --cflags VelBookmarks)
for header in "$include"/*.h; do
    name=$(basename "$header")
    echo "#include <$name>" | g++ -std=c++17 -fPIC -fsyntax-only -Wall -Wextra -Werror \
        $cflags -x c++ - || fail "$name does not compile on its own"
done

cmake -S "$src/examples/minimal-host" -B "$work/host" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/host" -j "$jobs" >/dev/null
out=$(cd "$work" && HOME=$work QT_QPA_PLATFORM=offscreen "$work/host/minimal-host" \
    "$work/collection.xml" --smoke)
echo "$out"
grep -q 'Add Bookmark' <<<"$out" || fail "the minimal host's menu has no command"
echo "check-install: installed package, headers and minimal host all fine"
