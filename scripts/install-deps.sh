#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the tools need,
# and only the missing ones.
set -euo pipefail

packages=(
    build-essential
    cmake
    qtbase5-dev
    qtbase5-private-dev   # QtTest internals: unexpected warnings fail a test
    qttools5-dev-tools    # lupdate, lrelease
    libqt5xml5
    libsqlite3-dev        # Firefox's places.sqlite
    libqt5sql5-sqlite     # the Firefox tests and benchmark write places.sqlite through Qt
    sqlite3               # a writer killed in a transaction, in the Firefox tests
    liblz4-dev            # Firefox's compressed bookmark backups
    pkg-config            # finds liblz4
    clang                 # fuzz targets (libFuzzer)
    libclang-rt-dev       # libFuzzer and sanitizer runtimes for clang
    clang-tidy
    fiu-utils             # fault injection in the save and read tests
    libxml2-utils         # xmllint: validating written files
    python3               # an outside HTML parser reads the HTML export
    pkg-config            # the install check reads the installed .pc file
    fonts-dejavu-core     # text in the demo's offscreen screenshots
    libglib2.0-dev        # the manager benchmark's yardstick: GLib's bookmark reader
    doxygen               # make docs: the API reference, undocumented members fail it
    qtkeychain-qt5-dev    # the sync's password in the desktop's secret store
    rclone                # the WebDAV server the sync tests run against
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: run as root:  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists when they are missing or older than a day.
lists=/var/lib/apt/lists
if [ -z "$(find "$lists" -maxdepth 1 -name '*_Packages*' -mmin -1440 2>/dev/null | head -n 1)" ]; then
    apt-get update
fi
apt-get install -y --no-install-recommends "${missing[@]}"
