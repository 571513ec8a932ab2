#!/usr/bin/env python3
"""The workbench's command line, read before any window exists: the real
quarnel32 runs without a display, as over ssh or in a script, so every answer
and every usage error must come without Qt.

    gui_arguments_test.py QUARNEL32"""

import os
import subprocess
import sys
import tempfile

USAGE = "Aufruf:\n  quarnel32 [--] [DATEI]\n  quarnel32 --help | --version\n"
HELP_START = "Quarnel32 0.3 - Lernumgebung f\u00fcr eine einfache Akkumulator-Maschine\n\n" + USAGE


def usage_error(problem):
    return 2, "", f"quarnel32: {problem}\n{USAGE}"


# Arguments, then exit code, standard output, standard error. None: the
# arguments were taken and the window was started, which fails without a
# display (any exit code but 0 and 2, no usage text).
CASES = [
    (["--foo"], usage_error("Unbekannte Option: --foo")),
    (["--hilfe"], usage_error("Unbekannte Option: --hilfe")),
    (["-x", "a.txt"], usage_error("Unbekannte Option: -x")),
    (["a.txt", "--foo"], usage_error("Unbekannte Option: --foo")),
    (["--version", "extra"], usage_error("Zu viele Argumente: extra")),
    (["a.txt", "b.txt"], usage_error("Zu viele Argumente: b.txt")),
    (["a.txt", "--help"], usage_error("Zu viele Argumente: --help")),
    (["--", "a.txt", "b.txt"], usage_error("Zu viele Argumente: b.txt")),
    (["--version"], (0, "Quarnel32 0.3\n", "")),
    (["--help"], (0, HELP_START, "")),
    (["-h"], (0, HELP_START, "")),
    (["--", "--foo"], None),
    (["--", "--help"], None),
    (["a.txt"], None),
]


def main():
    program = sys.argv[1]
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    with tempfile.TemporaryDirectory() as work:
        env["XDG_RUNTIME_DIR"] = work
        for args, expected in CASES:
            done = subprocess.run([program] + args, capture_output=True, text=True, env=env,
                                  cwd=work, timeout=30)
            got = (done.returncode, done.stdout, done.stderr)
            if expected is None:
                ok = done.returncode not in (0, 2) and "Aufruf:" not in done.stderr
            elif expected[1] == HELP_START:
                ok = got[0] == 0 and done.stdout.startswith(HELP_START) and done.stderr == ""
            else:
                ok = got == expected
            if not ok:
                failures.append(f"quarnel32 {' '.join(args)}: got {got!r}, expected "
                                f"{expected if expected else 'the window to be started'!r}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
