#!/usr/bin/env python3
"""orvex capture live in a real window: a private X server, the built-in test
transmitter on COM1 sending a small picture in real time, the keys typed
into the window with xdotool. Screenshots of the window while the picture
arrives and in the pan menu, and the saved picture, go into the test output
directory.

Usage: live_window_test.py ORVEX TEST_OUTPUT_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import live_station as live  # noqa: E402

PICTURE_ROWS = 120  # 30 s at 240 lines a minute


def picture(path):
    rgb = bytearray()
    for y in range(PICTURE_ROWS):
        for x in range(640):
            level = (x // 40 + y // 30) % 16
            rgb += bytes([level * 17] * 3)
    live.write_png(path, (640, PICTURE_ROWS, bytes(rgb)))


# Bounds on a slow, loaded machine: the transmission itself takes about 40 s.
WINDOW_BOUND_S = 60
PAN_MENU_BOUND_S = 180
SAVE_BOUND_S = 30
EXIT_BOUND_S = 30
SHOT_INTERVAL_S = 0.25


def watch_until_pan_menu(station, server, window):
    """Screenshots until the capture has ended in the pan menu: the picture
    grew under one key-menu line, and then the line changed. Returns the
    screenshots and the pan menu's, which is None when the bound ran out or
    the station ended first.

    The capture's key-menu line is the one that stood in two screenshots in
    a row while the picture grew: the last picture line and the pan menu may
    arrive between the same two screenshots, and that one must not be taken
    for it."""
    shots = []
    capture_menu = None
    deadline = time.monotonic() + PAN_MENU_BOUND_S
    while time.monotonic() < deadline and station.poll() is None:
        shot = live.screenshot(server.display, window)
        if shot:
            menu = live.key_menu(shot)
            shown = bool(menu.strip(b"\0"))
            if capture_menu and shown and menu != capture_menu:
                return shots, shot
            if shots and shown and live.lit_rows(shot) > live.lit_rows(shots[-1]) and \
                    menu == live.key_menu(shots[-1]):
                capture_menu = menu
            shots.append(shot)
        try:
            live.wait_for(lambda: station.poll() is not None, SHOT_INTERVAL_S, "the next look")
        except TimeoutError:
            pass
    return shots, None


def main():
    orvex, out_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not live.have("Xvfb", "xdotool", "import"):
        print("skipped: Xvfb, xdotool or ImageMagick's import is not installed")
        return live.SKIP
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        live.write_settings(home, saving_format=1)  # GIF
        picture(os.path.join(work, "sent.png"))
        server = live.XServer()
        env = dict(os.environ, DISPLAY=server.display, ORVEX_HOME=home)
        env.pop("WAYLAND_DISPLAY", None)
        try:
            station = subprocess.Popen(
                [orvex, "capture", "--graphics", "window", "--com1", "transmitter:sent.png"],
                cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, text=True)
        except OSError:
            server.close()
            raise
        saved = lambda: glob.glob(os.path.join(work, "*.GIF"))
        shots, pan_menu = [], None
        try:
            window = live.find_window(server.display, WINDOW_BOUND_S)
            shots, pan_menu = watch_until_pan_menu(station, server, window)
            if pan_menu:
                # "S" in the pan menu saves the picture and ends the command.
                live.send_key(server.display, "s")
                try:
                    live.wait_for(lambda: station.poll() is not None, SAVE_BOUND_S, "the save")
                except TimeoutError:
                    print("FAILED: the station did not end after S")
        finally:
            if station.poll() is None:
                station.kill()
            out, err = station.communicate(timeout=EXIT_BOUND_S)
            server.close()
        print(out + err)
        lit = [live.lit_rows(s) for s in shots]
        print("lit rows per screenshot:", lit)
        if not pan_menu:
            if shots:
                live.write_png(os.path.join(out_dir, "live_window_last_look.png"), shots[-1])
            print("FAILED: the pan menu never came (exit %s); the last look is in "
                  "live_window_last_look.png" % station.returncode)
            return 1
        files = saved()
        if station.returncode != 0 or len(files) != 1:
            print("FAILED: exit %s, saved %s" % (station.returncode, files))
            return 1
        # The picture grew in the window as it arrived: rows lit screenshot
        # after screenshot, above the key-menu line.
        growing = [shots[i] for i in range(1, len(shots)) if lit[i] > lit[i - 1]]
        if len(growing) < 3:
            print("FAILED: the picture did not grow in the window")
            return 1
        live.write_png(os.path.join(out_dir, "live_window_receiving.png"),
                       growing[len(growing) // 2])
        live.write_png(os.path.join(out_dir, "live_window_pan_menu.png"), pan_menu)
        converted = os.path.join(out_dir, "live_window_saved.png")
        subprocess.run([orvex, "convert", files[0], converted], check=True, env=env)
        print("saved", os.path.basename(files[0]), "->", converted)
        return 0


if __name__ == "__main__":
    sys.exit(main())
