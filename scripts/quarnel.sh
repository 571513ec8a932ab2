#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Quarnel32 and builds it.
#   scripts/quarnel.sh start   install what is missing, build, start the workbench
#   scripts/quarnel.sh test    install what is missing, build, run every test headlessly
#   scripts/quarnel.sh package install what is missing, build, make the Debian package
#   scripts/quarnel.sh fresh-root   make the package, install it into a fresh
#                                   Debian 12 root (debootstrap) and check it there
#   scripts/quarnel.sh fuzz [MINUTES]   fuzz each target for MINUTES (default 10)
#   scripts/quarnel.sh web [PORT]       build the web page, serve it on localhost:PORT (8032)
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$(pwd)

# "on": `test` first checks that the C++ sources keep the .clang-format style
# (scripts/check_format.sh). QUARNEL_FORMAT_CHECK=on|off overrides it.
FORMAT_CHECK=${QUARNEL_FORMAT_CHECK:-on}

PACKAGES=(cmake ninja-build g++ qt6-base-dev libqscintilla2-qt6-dev libgtest-dev
          libbenchmark-dev fonts-dejavu-core fonts-liberation2 xvfb xauth
          tango-icon-theme libqt6svg6 python3 qt6-translations-l10n
          dbus-daemon at-spi2-core python3-pyatspi clang libclang-rt-14-dev
          dpkg-dev file desktop-file-utils appstream lintian x11-utils xdotool emscripten chromium
          clang-format)

install_missing() { # extra packages...
    local missing=()
    for package in "${PACKAGES[@]}" "$@"; do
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

# The core as WebAssembly (build-wasm/quarnel32-core.mjs and .wasm) and its
# TypeScript wrapper (web/core/dist/). Debian's emcc runs its JavaScript
# tools under the system Node, which finds their acorn only in Debian's
# module folder.
build_web_core() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S "$ROOT/web/core" -B "$ROOT/build-wasm" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$ROOT/build-wasm"
    (cd "$ROOT/web" && npm ci --no-audit --no-fund --loglevel=error &&
        npx tsc -p core/tsconfig.json)
}

# The web page (web/page/dist/), a static site over the WebAssembly core.
build_web_page() {
    (cd "$ROOT/web/page" && npm ci --no-audit --no-fund --loglevel=error && npm run build)
}

build_fuzz() {
    cmake -S "$ROOT/fuzz" -B "$ROOT/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$ROOT/build-fuzz"
}

# Fuzzes every target for the given minutes in a corpus of its own (seeded
# once from its seeds), then prints what each run did.
fuzz() {
    local minutes=$1
    build_fuzz
    local dir="$ROOT/build-fuzz"
    local summary=()
    for target in $(cat "$dir/targets.txt"); do
        local corpus="$dir/corpus/$target" artifacts="$dir/artifacts/$target/"
        mkdir -p "$corpus" "$artifacts"
        for seeds in $(cat "$dir/seeds/$target.txt"); do
            cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
        done
        echo "== $target: $minutes min"
        local log="$dir/$target.log" status=0
        # Small inputs keep the executions fast; the larger seeds and
        # regression inputs are used cut to this length.
        "$dir/$target" -max_total_time=$((minutes * 60)) -max_len=4096 -timeout=10 \
            -print_final_stats=1 \
            -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1 || status=$?
        local done_line runs
        done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
        runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
        summary+=("$target: ${runs:-?} executions, ${done_line:-no DONE line (exit $status, see $log)}")
    done
    printf '%s\n' "${summary[@]}"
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
    if [ "$FORMAT_CHECK" = on ]; then
        "$ROOT/scripts/check_format.sh"
    fi
    private_runtime_dir
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    jobs=$(nproc)
    # The web page first: the Debian package that ctest builds holds it.
    build_web_core
    build_web_page
    build "$ROOT/build"
    ctest --test-dir "$ROOT/build" --output-on-failure -j "$jobs"
    # The same core as WebAssembly, against the native runner.
    node --test "$ROOT"/web/core/test/*.test.mjs
    # The page in Debian's chromium.
    (cd "$ROOT/web/page" && npm test)
    # The core layers once more under AddressSanitizer and UBSan.
    build "$ROOT/build-sanitize" -DQUARNEL_SANITIZE=ON -DQUARNEL_BUILD_GUI=OFF \
        -DQUARNEL_BUILD_BENCH=OFF
    ctest --test-dir "$ROOT/build-sanitize" --output-on-failure -j "$jobs"
    # Every fuzz target replays its seeds and regression inputs (seconds).
    if command -v clang++ >/dev/null; then
        build_fuzz
        ctest --test-dir "$ROOT/build-fuzz" --output-on-failure -j "$jobs"
    else
        echo "clang++ not found: fuzz replay skipped"
    fi
    ;;
fuzz)
    install_missing
    fuzz "${2:-10}"
    ;;
web)
    install_missing
    build_web_core
    build_web_page
    port=${2:-8032}
    echo "Quarnel32 im Browser: http://localhost:$port/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$ROOT/web/page/dist"
    ;;
package)
    install_missing
    build_web_core
    build_web_page
    build "$ROOT/build"
    (cd "$ROOT/build" && cpack --config CPackConfig.cmake)
    ;;
fresh-root)
    install_missing debootstrap
    build_web_core
    build_web_page
    build "$ROOT/build"
    (cd "$ROOT/build" && cpack --config CPackConfig.cmake >/dev/null)
    deb=$(ls "$ROOT"/build/package/quarnel32_*.deb)
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" bash "$ROOT/tests/packaging/fresh_root_test.sh" "$deb" \
        "$ROOT/build/tests/window_looks" "$ROOT/build/fresh-root"
    ;;
*)
    echo "usage: $0 start|test|package|fresh-root|fuzz [MINUTES]|web [PORT]" >&2
    exit 2
    ;;
esac
