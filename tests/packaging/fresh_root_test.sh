#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 system root, as on a new
# machine and without recommended packages, then checks there that the
# window has its icons and German buttons and that the runner runs. Needs
# root, debootstrap and the Debian mirror. Slow, so not part of the test run:
#
#   bash scripts/quarnel.sh fresh-root
#   fresh_root_test.sh DEB WINDOW_LOOKS FOLDER
#
# The first run puts a base system (about 200 MB, two to three minutes) into
# FOLDER/base and keeps it; every run installs into a new copy, FOLDER/root.
set -euo pipefail

deb=$1
window_looks=$2
folder=$3
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$folder/base
root=$folder/root

if [ ! -x "$base/usr/bin/apt-get" ] || [ ! -f "$base/.complete" ]; then
    rm -rf "$base"
    mkdir -p "$folder"
    echo "== Debian 12 base system into $base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$folder/debootstrap.log"
    touch "$base/.complete"
fi

echo "== a fresh copy in $root"
rm -rf "$root"
cp -a "$base" "$root"
rm -f "$root/.complete"
mounted=()
cleanup() {
    for point in "${mounted[@]}"; do
        umount "$point" || true
    done
}
trap cleanup EXIT
# dpkg and Qt look into /proc; a container that forbids the mount still
# gets through the install, with warnings.
if mount -t proc proc "$root/proc" 2>/dev/null; then
    mounted+=("$root/proc")
fi
cp "$deb" "$root/tmp/quarnel32.deb"
cp "$window_looks" "$root/tmp/window_looks"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "== apt install --no-install-recommends ./$(basename "$deb")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends /tmp/quarnel32.deb >"$folder/install.log"

status=0
echo "== the runner runs a program"
printf 'data 1\nprint Hallo\nend.\n' >"$root/tmp/hallo.txt"
if ! in_root quarnel32-cli run /tmp/hallo.txt 2>/dev/null | grep -qx 'Hallo'; then
    echo "quarnel32-cli run failed in the fresh root"
    status=1
fi
echo "== the window on an X server: icons, German buttons"
# The X server runs outside the root and is reached over TCP, so the root
# holds nothing the package did not bring.
Xvfb -displayfd 9 -listen tcp -ac -nolisten unix -screen 0 1024x768x24 \
    9>"$folder/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
done
display=127.0.0.1:$(tr -d '\n' <"$folder/display")
install -d -m 700 "$root/tmp/runtime"
if ! in_root env QT_QPA_PLATFORM=xcb DISPLAY="$display" XDG_RUNTIME_DIR=/tmp/runtime \
    /tmp/window_looks; then
    status=1
fi
if [ $status -eq 0 ]; then
    echo "The package works in a fresh Debian 12 root."
fi
exit $status
