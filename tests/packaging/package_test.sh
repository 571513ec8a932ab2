#!/usr/bin/env bash
# Checks of the Debian package, run by ctest from the build folder.
#
#   package_test.sh build    DEB ROOT   build DEB with CPack, unpack it into ROOT
#   package_test.sh contents DEB SITE   the package holds exactly the expected files,
#                                       and the built web page SITE as it is
#   package_test.sh lintian  DEB        lintian finds no error and no warning
#   package_test.sh depends  DEB PACKAGE...   Depends names each PACKAGE, beside
#                                       the shared libraries' own packages
set -euo pipefail

action=$1
deb=$2

case "$action" in
build)
    root=$3
    rm -f "$deb"
    rm -rf "$root"
    cpack --config CPackConfig.cmake >/dev/null
    test -f "$deb"
    dpkg-deb -x "$deb" "$root"
    ;;
contents)
    expected=(
        etc/quarnel32/Syntax.ini
        usr/bin/quarnel32
        usr/bin/quarnel32-cli
        usr/share/applications/de.quarnel32.Quarnel32.desktop
        usr/share/doc/quarnel32/changelog.gz
        usr/share/doc/quarnel32/copyright
        usr/share/icons/hicolor/128x128/apps/quarnel32.png
        usr/share/icons/hicolor/16x16/apps/quarnel32.png
        usr/share/icons/hicolor/22x22/apps/quarnel32.png
        usr/share/icons/hicolor/24x24/apps/quarnel32.png
        usr/share/icons/hicolor/256x256/apps/quarnel32.png
        usr/share/icons/hicolor/32x32/apps/quarnel32.png
        usr/share/icons/hicolor/48x48/apps/quarnel32.png
        usr/share/icons/hicolor/64x64/apps/quarnel32.png
        usr/share/icons/hicolor/scalable/apps/quarnel32.svg
        usr/share/man/de/man1/quarnel32-cli.1.gz
        usr/share/man/de/man1/quarnel32.1.gz
        usr/share/man/man1/quarnel32-cli.1.gz
        usr/share/man/man1/quarnel32.1.gz
        usr/share/metainfo/de.quarnel32.Quarnel32.metainfo.xml
    )
    # The web page's files carry hashes in their names: whatever the site
    # built holds, the package must hold under share/quarnel32/web.
    site=$3
    test -f "$site/index.html" || { echo "No web page built in $site"; exit 1; }
    while IFS= read -r file; do
        expected+=("usr/share/quarnel32/web/$file")
    done < <(cd "$site" && find . -type f | sed 's|^\./||')
    # Regular files only, without the leading "./", sorted.
    actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t --verbose | awk '$1 ~ /^-/ {print $NF}' |
             sed 's|^\./||' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    if [ "$actual" != "$wanted" ]; then
        echo "The package's files differ from the expected list (< expected, > in the package):"
        diff <(echo "$wanted") <(echo "$actual") || true
        exit 1
    fi
    # /etc files must be conffiles, or an upgrade overwrites a teacher's edits.
    conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)
    if [ "$conffiles" != "/etc/quarnel32/Syntax.ini" ]; then
        echo "conffiles: expected /etc/quarnel32/Syntax.ini, found: $conffiles"
        exit 1
    fi
    ;;
lintian)
    lintian --fail-on error,warning "$deb"
    ;;
depends)
    shift 2
    depends=$(dpkg-deb --field "$deb" Depends)
    # One dependency a line, its version constraint dropped; an alternative
    # ("a | b") would not make the package sure to be there.
    names=$(echo "$depends" | tr ',' '\n' | sed -E 's/^ +//; s/ *\(.*\)$//')
    status=0
    for wanted in "$@" libqt6widgets6; do
        if ! grep -qxF "$wanted" <<<"$names"; then
            echo "Depends lacks $wanted: $depends"
            status=1
        fi
    done
    exit $status
    ;;
*)
    echo "usage: $0 build|contents|lintian|depends DEB [ROOT | PACKAGE...]" >&2
    exit 2
    ;;
esac
