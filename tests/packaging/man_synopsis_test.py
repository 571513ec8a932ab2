#!/usr/bin/env python3
"""Holds a manual page's synopsis to the usage lines its program prints with
--help, so that neither can change without the other.

    man_synopsis_test.py PROGRAM PAGE...

A German page (section ÜBERSICHT) must match the usage lines word for word.
An English page (section SYNOPSIS) names the placeholders in English (FILE
where --help says DATEI), so its words in capitals count as placeholders
only; commands, options and brackets must still match."""

import re
import subprocess
import sys

PLACEHOLDER = re.compile(r"(?<![\w-])[A-ZÄÖÜ]{2,}(?![\w-])")


def usage_lines(program):
    """The lines under "Aufruf:", a deeper indented line joined to the one
    before it, blanks collapsed."""
    text = subprocess.run([program, "--help"], capture_output=True, text=True,
                          check=True).stdout
    lines = text.splitlines()
    start = lines.index("Aufruf:") + 1
    usage = []
    for line in lines[start:]:
        if not line.strip():
            break
        if line.startswith("   ") and usage:
            usage[-1] += " " + line
        else:
            usage.append(line)
    return [" ".join(line.split()) for line in usage]


def synopsis(page):
    """The synopsis as man shows it, on lines wide enough not to wrap, and
    whether the page is German."""
    text = subprocess.run(
        ["groff", "-k", "-man", "-Tutf8", "-rLL=300n", "-P", "-c", "-P", "-b", "-P", "-u",
         "-P", "-o", page],
        capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    for header, german in (("ÜBERSICHT", True), ("SYNOPSIS", False)):
        if header in lines:
            start = lines.index(header) + 1
            break
    else:
        sys.exit(f"{page}: no section ÜBERSICHT or SYNOPSIS")
    found = []
    for line in lines[start:]:
        if line and not line[0].isspace():
            break
        if line.strip():
            found.append(" ".join(line.split()))
    return found, german


def main():
    program, pages = sys.argv[1], sys.argv[2:]
    usage = usage_lines(program)
    if not usage:
        sys.exit(f"{program} --help shows no lines under Aufruf:")
    failed = False
    for page in pages:
        found, german = synopsis(page)
        wanted = usage
        if not german:
            found = [PLACEHOLDER.sub("X", line) for line in found]
            wanted = [PLACEHOLDER.sub("X", line) for line in usage]
        if found != wanted:
            failed = True
            print(f"{page}: the synopsis differs from {program} --help")
            print("  --help:  " + "\n           ".join(wanted))
            print("  page:    " + "\n           ".join(found))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
