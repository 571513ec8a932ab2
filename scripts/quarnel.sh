#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Quarnel32 and builds it.
#   scripts/quarnel.sh start   install what is missing, build, start the workbench
#   scripts/quarnel.sh test    install what is missing, build, run every test headlessly
#   scripts/quarnel.sh package install what is missing, build, make the Debian package
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$(pwd)

PACKAGES=(cmake ninja-build g++ qt6-base-dev libqscintilla2-qt6-dev libgtest-dev
          libbenchmark-dev fonts-dejavu-core fonts-liberation2 xvfb xauth
          tango-icon-theme libqt6svg6 python3 qt6-translations-l10n
          dpkg-dev file desktop-file-utils appstream lintian)

install_missing() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# Builds for the /usr prefix, as the Debian package installs (its syntax file
# then lies in /etc/quarnel32).
build() { # build folder, extra CMake options...
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
    cmake --build "$dir"
}

# Qt wants a private runtime folder; headless runs often have none.
private_runtime_dir() {
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/quarnel-runtime.XXXXXX)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
}

case "${1:-}" in
start)
    install_missing
    build "$ROOT/build"
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        private_runtime_dir
    fi
    if [ -x "$ROOT/build/bin/quarnel32" ]; then
        exec "$ROOT/build/bin/quarnel32"
    fi
    exec "$ROOT/build/bin/quarnel32-cli" --help
    ;;
test)
    install_missing
    private_runtime_dir
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    jobs=$(nproc)
    build "$ROOT/build"
    ctest --test-dir "$ROOT/build" --output-on-failure -j "$jobs"
    # The core layers once more under AddressSanitizer and UBSan.
    build "$ROOT/build-sanitize" -DQUARNEL_SANITIZE=ON -DQUARNEL_BUILD_GUI=OFF \
        -DQUARNEL_BUILD_BENCH=OFF
    ctest --test-dir "$ROOT/build-sanitize" --output-on-failure -j "$jobs"
    ;;
package)
    install_missing
    build "$ROOT/build"
    (cd "$ROOT/build" && cpack --config CPackConfig.cmake)
    ;;
*)
    echo "usage: $0 start|test|package" >&2
    exit 2
    ;;
esac
