#!/usr/bin/env python3
"""How long the workbench takes from launch until its window is mapped on
the screen, on a private Xvfb server, with the default stack and with the
largest one. Waits for the X server's map event instead of polling, so the
measurement costs the machine nothing while the program starts.

    python3 bench/startup_time.py build/bin/quarnel32 [runs]

Needs Xvfb and libX11 (both come with the project's packages)."""

import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TITLE = b"Quarnel32 - unbenannt"
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                             ctypes.POINTER(ctypes.c_char_p)]
    return x


def start_xvfb(work):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def launch_and_wait(x, display, program, env, timeout=20.0):
    """Milliseconds from launch until the workbench's window is mapped."""
    root = x.XDefaultRootWindow(display)
    x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(display)
    fd = x.XConnectionNumber(display)
    start = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    elapsed = None
    event = XEvent()
    try:
        while elapsed is None and time.monotonic() - start < timeout:
            if not x.XPending(display):
                select.select([fd], [], [], 0.05)
                if process.poll() is not None:
                    break
                continue
            x.XNextEvent(display, ctypes.byref(event))
            if event.type != MAP_NOTIFY or event.xmap.override_redirect:
                continue
            name = ctypes.c_char_p()
            if x.XFetchName(display, event.xmap.window, ctypes.byref(name)) and \
                    name.value == TITLE:
                elapsed = (time.monotonic() - start) * 1000.0
    finally:
        process.terminate()
        process.wait()
        x.XSelectInput(display, root, 0)
        x.XFlush(display)
    return elapsed


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    program = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    work = tempfile.mkdtemp()
    server = None
    try:
        # The syntax file is read from beside the executable, so each stack
        # size gets a copy of the program of its own.
        setups = {}
        for name, cells in (("default", 32), ("large", 1048576)):
            folder = os.path.join(work, name)
            os.mkdir(folder)
            shutil.copy2(program, folder)
            with open(os.path.join(folder, "Syntax.ini"), "w") as ini:
                ini.write("[GeneralSettings]\nStackSize=%d\n" % cells)
            setups[name] = os.path.join(folder, os.path.basename(program))
        server, display_name = start_xvfb(work)
        env = dict(os.environ, DISPLAY=display_name, QT_QPA_PLATFORM="xcb",
                   # Remembered window places and zoom would make runs differ.
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        x = load_xlib()
        display = x.XOpenDisplay(display_name.encode())
        if not display:
            raise SystemExit("cannot open " + display_name)
        launch_and_wait(x, display, setups["default"], env)  # warms the caches
        for name, path in setups.items():
            times = [launch_and_wait(x, display, path, env) for _ in range(runs)]
            good = [t for t in times if t is not None]
            shown = " ".join("%.0f" % t if t is not None else "failed" for t in times)
            median = "%.0f ms" % statistics.median(good) if good else "no window"
            print("%-8s stack (%7s cells): median %s  (runs: %s)" %
                  (name, "32" if name == "default" else "1048576", median, shown))
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
