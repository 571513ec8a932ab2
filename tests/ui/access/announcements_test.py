#!/usr/bin/python3
"""What a screen reader hears from the workbench, as it hears it: over the
accessibility bus (AT-SPI). For each scenario the real workbench is driven
through the steps (see announce_driver.cpp) while this process listens on
the bus like a screen reader: notifications that come into view are the
sentences it reads, focus changes are where the keys took it.

Run inside a session bus and an X server, e.g.
  xvfb-run -a dbus-run-session -- /usr/bin/python3 announcements_test.py DRIVER
"""

import os
import re
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

# name, program, steps, the sentences read (regular expressions, in order,
# all of them), the focus changes (names, in order, among others)
SCENARIOS = [
    ("breakpoint", "data 5\nadd+ 1\nprint x\nend.\n",
     ["breakpoint:2", "action:Run", "action:Continue"],
     [r"Am Haltepunkt angehalten vor Zeile 2: print x\. Akkumulator 5\.",
      r"Programmende nach 3 Schritten\."], []),
    ("step", "data 5\nadd+ 1\nend.\n",
     ["action:Step", "action:Step", "action:Step"],
     [r"Angehalten vor Zeile 1: add\+ 1\. Akkumulator 5\.",
      r"Angehalten vor Zeile 2: end\. Akkumulator 5\.",
      r"Programmende nach 2 Schritten\."], []),
    ("end of a fast run, nothing before",
     "data 2000\nstor 0\ndata 1\nstor 1\nlade 0\n:schleife\nsub- 1\ngo.p :schleife\nend.\n",
     ["action:Run"],
     [r"Programmende nach 4007 Schritten\."], []),
    ("failure", "data 5\nadd+ 1\ndiv/ 3\nend.\n",
     ["action:Run"],
     [r"Fehler in Zeile 2: Division durch 0\."], []),
    ("abort", ":schleife\ngoto :schleife\nend.\n",
     ["action:Run", "wait:800", "action:Abort"],
     [r"Programm abgebrochen nach \d+ Schritten\."], []),
    ("prompt", "read 0\nend.\n",
     ["action:Run", "type:7"],
     [r"Eingabe erwartet\.", r"Programmende nach 1 Schritt\."], []),
    ("syntax errors", "data 1\nlade x\nfoo 2\nend.\n",
     ["action:CheckSyntax"],
     [r"Syntaxtest: 2 Fehler, erster in Zeile 1\."], []),
    ("values and focus keys", "data 5\nstor 0\nend.\n",
     ["action:Step", "action:Step", "key:Ctrl+Shift+I", "key:Ctrl+4", "key:Ctrl+3",
      "key:Ctrl+2", "key:Ctrl+5", "key:Ctrl+1"],
     [r"Angehalten vor Zeile 1: stor 0\. Akkumulator 5\.",
      r"Angehalten vor Zeile 2: end\. Akkumulator 5\.",
      r"Akkumulator 5, Befehlszeiger 2, Zero falsch, Sign falsch, Zelle 0: 5\."],
     ["Fehlerliste", "Speicher", "Konsole", "Testfälle", "Quelltext"]),
]


def listen(driver, program_file, steps):
    heard, focused = [], []

    def on_event(event):
        try:
            if event.host_application.name != "announce_driver":
                return
            if not event.detail1:
                return
            # The name of a notification is new each time; a reader must
            # not answer from what it read before.
            event.source.clear_cache()
            role = event.source.getRole()
            if event.type.startswith("object:state-changed:showing"):
                if role == pyatspi.ROLE_NOTIFICATION:
                    heard.append(event.source.name)
            elif event.type.startswith("object:state-changed:focused"):
                focused.append(event.source.name)
        except Exception as error:  # a defunct object: not ours to judge
            print("listener:", error, file=sys.stderr)

    kinds = ["object:state-changed:showing", "object:state-changed:focused"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    child = subprocess.Popen([driver, program_file] + steps, env=env)
    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid,
                         lambda *args: pyatspi.Registry.stop())
    timeout = GLib.timeout_add_seconds(60, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    GLib.source_remove(timeout)
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(on_event, kind)
    child.wait(10)
    return heard, focused, child.returncode


def subsequence(expected, actual):
    rest = iter(actual)
    return all(any(item == name for name in rest) for item in expected)


def main():
    driver = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, program, steps, sentences, focus in SCENARIOS:
            program_file = os.path.join(folder, "programm.txt")
            with open(program_file, "w", encoding="cp1252") as out:
                out.write(program)
            heard, focused, code = listen(driver, program_file, steps)
            print(f"{name}: heard {heard}, focus {focused}")
            matched = len(heard) == len(sentences) and all(
                re.fullmatch(pattern, text) for pattern, text in zip(sentences, heard))
            if code != 0:
                failures.append(f"{name}: the workbench ended with {code}")
            if not matched:
                failures.append(f"{name}: expected {sentences}, heard {heard}")
            if not subsequence(focus, focused):
                failures.append(f"{name}: expected focus {focus}, got {focused}")
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
