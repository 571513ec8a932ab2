#!/usr/bin/env bash
# One formatting style for the C++ sources: the .clang-format in the root.
#   scripts/check_format.sh        list every file that differs from it; fails if any
#   scripts/check_format.sh --fix  format those files in place
set -euo pipefail

cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "clang-format fehlt (Debian-Paket clang-format)" >&2
    exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi

# One call checks them all; its messages name each file that differs.
if ! report=$(clang-format --dry-run --Werror --style=file "${files[@]}" 2>&1); then
    grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u
    echo "Diese Dateien weichen von .clang-format ab; scripts/check_format.sh --fix formatiert sie." >&2
    exit 1
fi
