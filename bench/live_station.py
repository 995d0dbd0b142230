#!/usr/bin/env python3
"""The live station on the host clock: `orvex capture` receiving the built-in
test transmitter on COM1 in real time, headless, in a window under a
private Xvfb, and drawn in a terminal (a pseudo-terminal of 100 x 36 cells
of 10 x 20 pixels that the bench reads) as sixel images and as colour
character cells. For each it reports

  - CPU: user + system time of the station over the receiving (from the
    first picture line to the last) as a share of one core (goal: < 10%);
  - delay: from a line's end in the audio (the signal edge that completed
    the line) to its last pixel on the page, from ORVEX_TIMING_LOG, as
    median, 95th percentile and largest; the window shows the page at its
    next refresh, up to 1/60 s (16.7 ms) later (goal: < 100 ms in all);
  - memory: the station's peak resident set (VmHWM);
  - in a terminal, the bytes written to it per second over the receiving
    (goal as sixel: < 100 KB/s), and the delay from a line's end to the
    first bytes the terminal gets after the line was drawn (the picture is
    looked at ten times a second, so up to 100 ms of it is that wait). The
    station's clock is set against the bench's by the earliest a timing-log
    line was seen after it was written, to within the bench's 5 ms look.

With --source sound-card the transmitter's audio is played (paplay) into a
private PulseAudio server's null sink and the station listens on its monitor
as its sound card (`--com1 audio`); the delay then counts from the edge's
time on the card's clock, and includes the lag by which the station's time
runs behind the host's so that it knows every edge before it is due.

With --picture the transmitter sends that picture (a PNG, such as a real
chart that `orvex decode` received) instead of grey steps.

Usage: bench/live_station.py [--orvex build/src/orvex] [--rows 160] [--lpm 240] [--picture PNG]
                             [--only headless|window|sixel|symbols]
                             [--source transmitter|sound-card]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import struct
import termios
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import live_station as live  # noqa: E402

LPM_INDEX = {60: 0, 120: 1, 240: 2}
WINDOW_REFRESH_MS = 1000 / 60
POLL_S = 0.2
START_BOUND_S = 60   # the start tone comes within the first seconds
SILENCE_BOUND_S = 5  # no new line for this long: the transmission has ended


def picture(path, rows):
    """Grey steps across, a band every 40 rows."""
    rgb = bytearray()
    for y in range(rows):
        for x in range(640):
            rgb += bytes([((x // 40 + y // 40) % 16) * 17] * 3)
    live.write_png(path, (640, rows, bytes(rgb)))


def log_lines(path):
    """(line, stored_ms, drawn_ms) of the timing log so far."""
    try:
        with open(path) as f:
            rows = f.read().splitlines()[1:]
    except FileNotFoundError:
        return []
    out = []
    for row in rows:
        parts = row.split(",")
        if len(parts) == 3:
            out.append((int(parts[0]), float(parts[1]), float(parts[2])))
    return out


TERMINAL_WAYS = ("sixel", "symbols")
TERMINAL_SIZE = (36, 100, 1000, 720)  # rows, columns, pixels across, pixels down
TERMINAL_LOOK_S = 0.005


class Terminal:
    """The station's terminal: a pseudo-terminal whose bytes the bench reads
    and times as they come."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", *TERMINAL_SIZE))
        self.chunks = []  # (bench time, bytes)

    def read(self, wait_s):
        ready, _, _ = select.select([self.master], [], [], wait_s)
        if not ready:
            return
        try:
            data = os.read(self.master, 1 << 16)
        except OSError:
            return
        self.chunks.append((time.monotonic(), len(data)))

    def close(self):
        os.close(self.master)
        os.close(self.slave)


def start(orvex, graphics, com1, work, env, player, log, terminal=None):
    """The station, once its first picture line is in. Listening on a sound
    card it is started again while its interface check finds no signal (the
    audio is on its way into the sink)."""
    deadline = time.monotonic() + START_BOUND_S
    while True:
        if terminal:
            station = subprocess.Popen(
                [orvex, "capture", "--graphics", "terminal", "--terminal-graphics", graphics,
                 "--com1", com1], cwd=work, env=env, stdin=terminal.slave, stdout=terminal.slave,
                stderr=subprocess.PIPE, text=True)

            def first_line():
                terminal.read(TERMINAL_LOOK_S)
                return log_lines(log) or station.poll() is not None
            live.wait_for(first_line, max(1, deadline - time.monotonic()),
                          "the first picture line")
            return station
        station = subprocess.Popen(
            [orvex, "capture", "--graphics", graphics, "--com1", com1], cwd=work, env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if graphics == "window":
            live.find_window(env["DISPLAY"])
        live.wait_for(lambda: log_lines(log) or station.poll() is not None,
                      max(1, deadline - time.monotonic()), "the first picture line")
        if station.poll() is None or player is None or player.poll() is not None:
            return station
        said = station.communicate()[0]
        if "Time out reading radio signal." not in said:
            raise RuntimeError("the station ended: " + said.strip())


def measure(orvex, graphics, rows, lpm, source, sent=None):
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        if sent:
            shutil.copyfile(sent, os.path.join(work, "sent.png"))
        else:
            picture(os.path.join(work, "sent.png"), rows)
        log = os.path.join(work, "timing.csv")
        env = dict(os.environ, ORVEX_HOME=home, ORVEX_TIMING_LOG=log)
        server = pulse = player = None
        if source == "sound-card":
            # The transmitter's audio as a card would hear it; the receiver
            # listens for the frequencies a little low, as the demo's does.
            live.write_settings(home, lpm_index=LPM_INDEX[lpm], black=1490, white=2285)
            subprocess.run([orvex, "transmit", os.path.join(work, "sent.png"), "-o",
                            os.path.join(work, "sent.wav"), "--lpm", str(lpm), "--phasing",
                            "none", "--stop-tone", "450", "--rate", str(live.PulseServer.RATE_HZ)],
                           check=True, stdout=subprocess.DEVNULL)
            pulse = live.PulseServer(os.path.join(work, "pulse"))
            env.update(pulse.env, ORVEX_HOME=home, ORVEX_TIMING_LOG=log,
                       SDL_AUDIODRIVER="pulseaudio")
            com1 = "audio,interface=squarer"
        else:
            live.write_settings(home, lpm_index=LPM_INDEX[lpm])
            com1 = "transmitter:sent.png"
        if graphics == "window":
            server = live.XServer()
            env["DISPLAY"] = server.display
            env.pop("WAYLAND_DISPLAY", None)
        terminal = Terminal() if graphics in TERMINAL_WAYS else None
        if terminal:
            env.update(TERM="xterm", COLORTERM="truecolor")
            for name in ("DISPLAY", "WAYLAND_DISPLAY"):
                env.pop(name, None)
        seen_at = {}  # timing-log line -> when the bench first saw it
        station = None
        try:
            if pulse:
                player = subprocess.Popen(["paplay", "--device", live.PulseServer.SINK,
                                           os.path.join(work, "sent.wav")], env=env)
            station = start(orvex, graphics, com1, work, env, player, log, terminal)
            cpu_start, wall_start = live.cpu_seconds(station.pid), time.monotonic()
            count, last_change = len(log_lines(log)), time.monotonic()
            cpu_end, wall_end = cpu_start, wall_start
            looks = 0
            while station.poll() is None and time.monotonic() - last_change < SILENCE_BOUND_S:
                if terminal:
                    terminal.read(TERMINAL_LOOK_S)
                    looks += 1
                    if looks % 20:
                        continue
                    now = time.monotonic()
                    for line, _, drawn in log_lines(log):
                        seen_at.setdefault(line, (now, drawn))
                else:
                    time.sleep(POLL_S)
                now_count = len(log_lines(log))
                if now_count != count:
                    count, last_change = now_count, time.monotonic()
                    cpu_end, wall_end = live.cpu_seconds(station.pid), last_change
            memory_kb = live.peak_memory_kb(station.pid)
        finally:
            if station and station.poll() is None:
                station.send_signal(signal.SIGTERM)  # Esc, as Ctrl+C
            try:
                if station:
                    if terminal:  # the terminal takes what is left while the station ends
                        end = time.monotonic() + 30
                        while station.poll() is None and time.monotonic() < end:
                            terminal.read(TERMINAL_LOOK_S)
                    station.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                station.kill()
                station.communicate()
            if terminal:
                terminal.close()
            if player:
                player.kill()
                player.wait()
            if pulse:
                pulse.close()
            if server:
                server.close()
        lines = log_lines(log)
    delays = sorted(drawn - stored for _, stored, drawn in lines)
    if len(delays) < 2 or wall_end <= wall_start:
        raise RuntimeError("%s: the station received no picture" % graphics)
    result = {}
    if terminal:
        sent = sum(n for t, n in terminal.chunks if wall_start <= t <= wall_end)
        result["kb_per_s"] = sent / 1000 / (wall_end - wall_start)
        # Station milliseconds + offset = bench seconds * 1000.
        offset = min(seen * 1000 - drawn for seen, drawn in seen_at.values())
        arrivals = [t * 1000 for t, _ in terminal.chunks]
        to_terminal = []
        for _, stored, drawn in lines:
            after = next((t for t in arrivals if t >= drawn + offset), None)
            if after is not None:
                to_terminal.append(after - (stored + offset))
        to_terminal.sort()
        delays = to_terminal or delays
    result.update({
        "graphics": graphics,
        "lines": len(lines),
        "seconds": wall_end - wall_start,
        "cpu": 100 * (cpu_end - cpu_start) / (wall_end - wall_start),
        "median": statistics.median(delays),
        "p95": delays[int(0.95 * (len(delays) - 1))],
        "max": delays[-1],
        "memory_mb": memory_kb / 1024,
    })
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orvex", default="build/src/orvex")
    parser.add_argument("--rows", type=int, default=160, help="picture rows sent")
    parser.add_argument("--lpm", type=int, default=240, choices=sorted(LPM_INDEX))
    parser.add_argument("--only", choices=["headless", "window"] + list(TERMINAL_WAYS))
    parser.add_argument("--source", choices=["transmitter", "sound-card"], default="transmitter")
    parser.add_argument("--picture", help="a PNG for the transmitter to send")
    args = parser.parse_args()
    orvex = os.path.abspath(args.orvex)  # the station runs in a directory of its own
    runs = [args.only] if args.only else ["headless", "window"] + list(TERMINAL_WAYS)
    if "window" in runs and not live.have("Xvfb", "xdotool"):
        print("window: skipped (Xvfb or xdotool is not installed)")
        runs.remove("window")
    if args.source == "sound-card" and not live.have("pulseaudio", "pactl", "paplay"):
        print("sound card: skipped (PulseAudio is not installed)")
        return 0
    print("%s at %d lines a minute from the test transmitter, in real time%s" %
          (os.path.basename(args.picture) if args.picture else "%d rows" % args.rows, args.lpm,
           ", through a sound card" if args.source == "sound-card" else ""))
    print("%-9s %6s %8s %7s %12s %9s %9s %11s %10s" % ("", "lines", "seconds", "CPU",
                                                      "delay median", "95%", "largest",
                                                      "peak memory", "terminal"))
    for graphics in runs:
        r = measure(orvex, graphics, args.rows, args.lpm, args.source,
                    os.path.abspath(args.picture) if args.picture else None)
        print("%-9s %6d %8.1f %6.1f%% %9.1f ms %6.1f ms %6.1f ms %8.1f MB %s" %
              (r["graphics"], r["lines"], r["seconds"], r["cpu"], r["median"], r["p95"], r["max"],
               r["memory_mb"], "%6.1f KB/s" % r["kb_per_s"] if "kb_per_s" in r else ""))
    print("(the window shows a drawn row at its next refresh, up to %.1f ms later; in a terminal "
          "the delay is to the terminal's bytes)" % WINDOW_REFRESH_MS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
