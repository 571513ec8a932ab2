#!/usr/bin/env python3
"""The real workbench started on an X server (run it under xvfb-run), as a
desktop starts it:

- the window's class (WM_CLASS, which Qt takes from the application's name)
  is the desktop entry's StartupWMClass, so docks group the window with its
  launcher;
- a program file named relative to the working folder is opened under its
  absolute name: the caption shows it, and the copy of unsaved work records
  it, so a restore from another folder saves to the right place.

    gui_start_test.py QUARNEL32 DESKTOP_ENTRY

Needs xprop and xdotool."""

import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import time


def desktop_value(path, key):
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def wait_for(what, probe, seconds, fail=True):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    if fail:
        sys.exit(f"gave up waiting for {what}")
    return None


def window_of(pid):
    done = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Quarnel32 - "],
                          capture_output=True, text=True)
    ids = done.stdout.split()
    return ids[0] if ids else None


def xprop(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def main():
    program, entry = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temporary:
        # The name the workbench sees, with no symbolic link in it.
        scratch = os.path.realpath(temporary)
        work = os.path.join(scratch, "arbeit")
        os.mkdir(work)
        with open(os.path.join(work, "relativ.txt"), "w") as text:
            text.write("data 1\nend.\n")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_STATE_HOME=os.path.join(scratch, "state"),
                   XDG_RUNTIME_DIR=scratch)
        env.pop("RESOURCE_NAME", None)
        workbench = subprocess.Popen([program, "relativ.txt"], cwd=work, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = wait_for("the window", lambda: window_of(workbench.pid), 60)
            absolute = os.path.join(work, "relativ.txt")

            wm_class = re.findall(r'"([^"]*)"', xprop(window, "WM_CLASS"))
            wanted = desktop_value(entry, "StartupWMClass")
            if len(wm_class) != 2 or wm_class[1] != wanted:
                failures.append(f"WM_CLASS {wm_class}, the desktop entry's StartupWMClass "
                                f"{wanted!r}")

            # The window shows before it opens the file.
            wanted_caption = f'"Quarnel32 - {absolute}"'
            if not wait_for("the caption", lambda: wanted_caption in xprop(window, "WM_NAME"),
                            30, fail=False):
                failures.append(f"caption {xprop(window, 'WM_NAME')}, expected the name "
                                f"{absolute}")

            # A change, then the pause after which the copy is written.
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
            subprocess.run(["xdotool", "key", "ctrl+End", "x"], check=True)
            folder = os.path.join(scratch, "state", "quarnel32", "recovery")
            sidecar = wait_for("the copy of unsaved work",
                               lambda: glob.glob(os.path.join(folder, "*.json")), 30)[0]
            with open(sidecar, encoding="utf-8") as about:
                recorded = json.load(about)["file"]
            if recorded != absolute:
                failures.append(f"the copy records {recorded!r}, expected {absolute!r}")
        finally:
            workbench.kill()
            workbench.wait()
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
