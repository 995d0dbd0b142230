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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import live_station as live  # noqa: E402

PICTURE_ROWS = 120  # 30 s at 240 lines a minute


def picture(path):
    rgb = bytearray()
    for y in range(PICTURE_ROWS):
        for x in range(640):
            level = (x // 40 + y // 30) % 16
            rgb += bytes([level * 17] * 3)
    live.write_png(path, (640, PICTURE_ROWS, bytes(rgb)))


def main():
    orvex, out_dir = sys.argv[1], sys.argv[2]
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
        station = subprocess.Popen(
            [orvex, "capture", "--graphics", "window", "--com1", "transmitter:sent.png"], cwd=work,
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            text=True)
        try:
            window = live.find_window(server.display)
            # Until the picture is saved: look at the window, then type "S",
            # which the pan menu takes and every screen before it ignores.
            shots = []
            saved = lambda: glob.glob(os.path.join(work, "*.GIF"))
            deadline_s = 150
            for _ in range(deadline_s * 2):
                shot = live.screenshot(server.display, window)
                if shot:
                    shots.append(shot)
                live.send_key(server.display, "s")
                try:
                    live.wait_for(lambda: saved() or station.poll() is not None, 0.5, "the save")
                    break
                except TimeoutError:
                    continue
            out, err = station.communicate(timeout=60)
        finally:
            if station.poll() is None:
                station.kill()
            server.close()
        print(out + err)
        files = saved()
        if station.returncode != 0 or len(files) != 1:
            print("FAILED: exit %s, saved %s" % (station.returncode, files))
            return 1
        # The picture grew in the window as it arrived: rows lit screenshot
        # after screenshot, above the key-menu line.
        lit = [live.lit_rows(s, bottom_rows=12) for s in shots]
        growing = [shots[i] for i in range(1, len(shots)) if lit[i] > lit[i - 1]]
        print("lit rows per screenshot:", lit)
        if len(growing) < 3:
            print("FAILED: the picture did not grow in the window")
            return 1
        live.write_png(os.path.join(out_dir, "live_window_receiving.png"),
                       growing[len(growing) // 2])
        live.write_png(os.path.join(out_dir, "live_window_pan_menu.png"), shots[-1])
        converted = os.path.join(out_dir, "live_window_saved.png")
        subprocess.run([orvex, "convert", files[0], converted], check=True, env=env)
        print("saved", os.path.basename(files[0]), "->", converted)
        return 0


if __name__ == "__main__":
    sys.exit(main())
