#!/usr/bin/env python3
"""The station's pictures drawn in a real terminal, with no X display for
the station itself:

  sixel  xterm -ti vt340 on a private X server: `orvex show` of a picture of
         16 grey bars; the screenshot must show the 16 steps, the zoom must
         come up, and the screen must be the shell's again at the end;
  cells  a tmux pane of a tmux server of its own: the same picture in colour
         character cells; capture-pane -e must show colours over most rows
         and the bars' greys across them.

The way to draw is the terminal's answer, not an option. Screenshots (and
the tmux capture drawn as a picture) go into the test output directory.
With --all it also runs a capture from the test transmitter, its pan menu
and the calibration screen, for a person to look at.

Usage: live_terminal_test.py ORVEX TEST_OUTPUT_DIR sixel|cells [--all]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import live_station as live  # noqa: E402
import terminal_cells  # noqa: E402

COLUMNS, ROWS = 100, 36
BARS = 16
SHOW_BOUND_S = 60
EXIT_BOUND_S = 30
CAPTURE_ROWS = 60  # 15 s at 240 lines a minute
CAPTURE_BOUND_S = 120


def bars_picture(work):
    """BARS.GIF: 16 grey bars side by side, black to white."""
    rgb = bytearray()
    for _ in range(480):
        for x in range(640):
            rgb += bytes([(x // 40) * 17] * 3)
    png = os.path.join(work, "bars.png")
    live.write_png(png, (640, 480, bytes(rgb)))
    gif = os.path.join(work, "BARS.GIF")
    subprocess.run([ORVEX, "convert", png, gif], check=True, stdout=subprocess.DEVNULL)
    return gif


def sent_picture(work):
    rgb = bytearray()
    for y in range(CAPTURE_ROWS):
        for x in range(640):
            rgb += bytes([((x // 40 + y // 15) % 16) * 17] * 3)
    path = os.path.join(work, "sent.png")
    live.write_png(path, (640, CAPTURE_ROWS, bytes(rgb)))
    return path


def steps_across(shot, y):
    """The grey runs of at least 8 pixels across row y, left to right, with
    neighbours of one colour merged."""
    width, _, rgb = shot
    runs = []
    x = 0
    while x < width:
        colour = rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
        end = x
        while end < width and rgb[(y * width + end) * 3:(y * width + end) * 3 + 3] == colour:
            end += 1
        if end - x >= 8 and colour[0] == colour[1] == colour[2]:
            if not runs or runs[-1] != colour[0]:
                runs.append(colour[0])
        x = end
    return runs


def rising_prefix(levels):
    """The levels up to the first that is not brighter than the one before
    (the black beside the picture)."""
    for i in range(1, len(levels)):
        if levels[i] <= levels[i - 1]:
            return levels[:i]
    return levels


class Xterm:
    """xterm -ti vt340 on a private X server, running `command`."""

    def __init__(self, command, env):
        self.server = live.XServer()
        self.env = dict(env, DISPLAY=self.server.display)
        self.process = subprocess.Popen(
            ["xterm", "-ti", "vt340", "-bg", "black", "-fg", "white", "-geometry",
             "%dx%d+0+0" % (COLUMNS, ROWS), "-e", "sh", "-c", command], env=self.env,
            stderr=subprocess.DEVNULL)
        out = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible",
                              "--class", "xterm"], env=self.env, capture_output=True, text=True)
        ids = out.stdout.split()
        if not ids:
            self.close()
            raise RuntimeError("xterm did not open")
        self.window = ids[0]
        live.focus_window(self.server.display, self.window)

    def shot(self):
        return live.screenshot(self.server.display, self.window)

    def keys(self, *keys):
        for key in keys:
            live.send_key(self.server.display, key)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
        self.server.close()


class Tmux:
    """A tmux server of its own with one pane running `command`."""

    def __init__(self, command, env, work):
        self.socket = "orvex-live-%d" % os.getpid()
        self.env = env
        conf = os.path.join(work, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g escape-time 0\nset -g default-terminal "
                    "tmux-256color\n")
        self.base = ["tmux", "-L", self.socket, "-f", conf]
        subprocess.run(self.base + ["new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                                    command], env=env, check=True)

    def capture(self):
        out = subprocess.run(self.base + ["capture-pane", "-p", "-e"], env=self.env,
                             capture_output=True, text=True)
        return out.stdout

    def keys(self, *keys):
        for key in keys:
            subprocess.run(self.base + ["send-keys", {"Return": "Enter"}.get(key, key)],
                           env=self.env, check=False)

    def close(self):
        subprocess.run(self.base + ["kill-server"], env=self.env, check=False)


def wait_for(what, condition, bound_s):
    """Looks until `condition()` gives something; that, or None at the bound."""
    deadline = time.monotonic() + bound_s
    while time.monotonic() < deadline:
        got = condition()
        if got:
            return got
        time.sleep(0.25)
    print("gave up waiting for " + what)
    return None


def keep_shot(shot, name):
    live.write_png(os.path.join(OUT_DIR, name + ".png"), shot)


def keep_cells(text, name):
    with open(os.path.join(OUT_DIR, name + ".txt"), "w") as f:
        f.write(text)
    rows = terminal_cells.parse(text)
    live.write_png(os.path.join(OUT_DIR, name + ".png"), terminal_cells.picture(rows, COLUMNS))
    return rows


def bars_seen_sixel(shot):
    """The 16 steps across the middle of the picture (the picture starts at
    the top, the key menu is its last rows)."""
    if not shot:
        return None
    levels = rising_prefix(steps_across(shot, shot[1] // 3))
    return levels if len(levels) >= BARS else None


def bars_seen_cells(text):
    rows = terminal_cells.parse(text)
    if terminal_cells.coloured_rows(rows) < 0.8 * (ROWS - 1):
        return None
    greys = []
    for ch, fg, bg, coloured in rows[len(rows) // 3]:
        if coloured and bg[0] == bg[1] == bg[2] and (not greys or greys[-1] != bg[0]):
            greys.append(bg[0])
    return rows if len(set(greys)) >= BARS - 4 else None


def run_sixel(work, env, look_all):
    gif = bars_picture(work)
    rc = os.path.join(work, "rc")
    term = Xterm("env -u DISPLAY %s show %s --graphics terminal; echo $? > %s; exec sleep 600" %
                 (ORVEX, gif, rc), env)
    try:
        shot = wait_for("the 16 bars", lambda: term.shot() if bars_seen_sixel(term.shot()) else None,
                        SHOW_BOUND_S)
        last = term.shot()
        if last:
            keep_shot(last, "terminal_sixel_viewer")
        if not shot:
            print("FAILED: the screenshot never showed 16 rising grey steps: %s" %
                  (steps_across(last, last[1] // 3) if last else "no screenshot"))
            return 1
        print("sixel: the viewer shows the steps %s" % bars_seen_sixel(shot))
        term.keys("z")
        zoom = wait_for("the zoom box", lambda: (lambda s: s if s and s != shot else None)(
            term.shot()), SHOW_BOUND_S)
        term.keys("Return")
        enlarged = wait_for("the enlargement", lambda: (lambda s: s if s and s != zoom else None)(
            term.shot()), SHOW_BOUND_S)
        if zoom:
            keep_shot(zoom, "terminal_sixel_zoom_box")
        if enlarged:
            keep_shot(enlarged, "terminal_sixel_zoom")
        # The enlargement ends in the palette editor (on the enlarged picture),
        # which ends back in the viewer, which ends at the next Enter.
        term.keys("Return")
        wait_for("the palette editor", lambda: (lambda s: s if s and s != enlarged else None)(
            term.shot()), SHOW_BOUND_S)
        term.keys("Return")
        wait_for("the viewer again", lambda: bars_seen_sixel(term.shot()), SHOW_BOUND_S)
        term.keys("Return")
        if not wait_for("the viewer's end", lambda: os.path.exists(rc) and open(rc).read(),
                        EXIT_BOUND_S):
            print("FAILED: the viewer did not end")
            return 1
        code = open(rc).read().strip()
        after = wait_for("the shell's screen", lambda: (lambda s: s if s and not
                         bars_seen_sixel(s) else None)(term.shot()), EXIT_BOUND_S)
        if after:
            keep_shot(after, "terminal_sixel_after")
        if code != "0" or not zoom or not enlarged or not after:
            print("FAILED: exit code %s, zoom %s, enlargement %s, screen given back %s" %
                  (code, bool(zoom), bool(enlarged), bool(after)))
            return 1
        if look_all:
            look_live(work, env, lambda cmd: Xterm(cmd, env), "sixel")
    finally:
        term.close()
    print("passed")
    return 0


def run_cells(work, env, look_all):
    gif = bars_picture(work)
    rc = os.path.join(work, "rc")
    term = Tmux("env COLORTERM=truecolor %s show %s --graphics terminal; echo $? > %s; "
                "exec sleep 600" % (ORVEX, gif, rc), env, work)
    try:
        seen = wait_for("the bars in colour cells", lambda: bars_seen_cells(term.capture()),
                        SHOW_BOUND_S)
        text = term.capture()
        rows = keep_cells(text, "terminal_cells_viewer")
        if not seen:
            print("FAILED: colours over %d of %d rows" % (terminal_cells.coloured_rows(rows),
                                                          ROWS))
            return 1
        print("cells: colours over %d of %d rows" % (terminal_cells.coloured_rows(rows), ROWS))
        term.keys("z")
        zoom = wait_for("the zoom box", lambda: (lambda t: t if t != text else None)(
            term.capture()), SHOW_BOUND_S)
        term.keys("Return")
        enlarged = wait_for("the enlargement", lambda: (lambda t: t if t != zoom else None)(
            term.capture()), SHOW_BOUND_S)
        if zoom:
            keep_cells(zoom, "terminal_cells_zoom_box")
        if enlarged:
            keep_cells(enlarged, "terminal_cells_zoom")
        # The enlargement ends in the palette editor (on the enlarged picture),
        # which ends back in the viewer, which ends at the next Enter.
        term.keys("Return")
        wait_for("the palette editor", lambda: (lambda t: t if t != enlarged else None)(
            term.capture()), SHOW_BOUND_S)
        term.keys("Return")
        wait_for("the viewer again", lambda: bars_seen_cells(term.capture()), SHOW_BOUND_S)
        term.keys("Return")
        if not wait_for("the viewer's end", lambda: os.path.exists(rc) and open(rc).read(),
                        EXIT_BOUND_S):
            print("FAILED: the viewer did not end")
            return 1
        code = open(rc).read().strip()
        after = terminal_cells.parse(term.capture())
        if code != "0" or not zoom or not enlarged or terminal_cells.coloured_rows(after) > 0:
            print("FAILED: exit code %s, zoom %s, enlargement %s, coloured rows after %d" %
                  (code, bool(zoom), bool(enlarged), terminal_cells.coloured_rows(after)))
            return 1
        if look_all:
            look_live(work, env, lambda cmd: Tmux("env COLORTERM=truecolor " + cmd, env, work),
                      "cells")
    finally:
        term.close()
    print("passed")
    return 0


def look_live(work, env, open_terminal, way):
    """A capture from the test transmitter to its pan menu, then the
    calibration screen, each looked at once it stands."""
    home = os.path.join(work, "home-live")
    live.write_settings(home, lpm_index=2)
    sent = sent_picture(work)
    for command, name, keys in (("capture", "capture", []), ("calibrate", "calibration", [])):
        rc = os.path.join(work, name + ".rc")
        term = open_terminal("env -u DISPLAY ORVEX_HOME=%s %s %s --graphics terminal --com1 "
                             "transmitter:%s; echo $? > %s; exec sleep 600" %
                             (home, ORVEX, command, sent, rc))
        try:
            def look():
                return term.shot() if way == "sixel" else term.capture()

            def keep(what, suffix):
                if way == "sixel":
                    keep_shot(what, "terminal_%s_%s%s" % (way, name, suffix))
                else:
                    keep_cells(what, "terminal_%s_%s%s" % (way, name, suffix))
            bound = CAPTURE_BOUND_S if command == "capture" else 20
            deadline = time.monotonic() + bound
            shots = 0
            while time.monotonic() < deadline:
                time.sleep(5)
                what = look()
                if what:
                    keep(what, "_%02d" % shots)
                    shots += 1
            term.keys("Escape", "Escape", "Escape")
            wait_for(name + "'s end", lambda: os.path.exists(rc), EXIT_BOUND_S)
        finally:
            term.close()


def main():
    global ORVEX, OUT_DIR
    ORVEX, OUT_DIR, way = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    look_all = "--all" in sys.argv[4:]
    needed = ("Xvfb", "xterm", "xdotool", "import") if way == "sixel" else ("tmux",)
    if not live.have(*needed):
        print("skipped: %s not installed" % " or ".join(p for p in needed if not shutil.which(p)))
        return live.SKIP
    os.makedirs(OUT_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, ORVEX_HOME=os.path.join(work, "home"), LC_ALL="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("COLORTERM", None)
        return run_sixel(work, env, look_all) if way == "sixel" else run_cells(work, env,
                                                                                look_all)


ORVEX = OUT_DIR = None
if __name__ == "__main__":
    sys.exit(main())
