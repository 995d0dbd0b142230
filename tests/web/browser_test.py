#!/usr/bin/env python3
"""The web view in a headless Chromium.

An archive made by orvex watch from a recording of two transmissions (each
sent by the test transmitter, hiss between them, saved as FIG) is shown by
orvex serve. The API lists both,
newest first; the FIG comes as PNG, as orvex convert makes it; paths out of
the archive are refused; the front page, at a desktop's and at a phone's
width, shows the newest picture large. Then a fake reception feeds the
server line by line: the status reports the rising line count, and the
front page shows the part received, growing.

Screenshots go into TEST_OUTPUT_DIR.

Usage: browser_test.py ORVEX LIVE_FEED TEST_OUTPUT_DIR
"""
import datetime
import http.client
import json
import os
import random
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import wave

SKIP = 77
DESKTOP = (1280, 1000)
PHONE = (390, 1400)
PROGRAM_BOUND_S = 120
BROWSER_BOUND_S = 90
# Lines of the live reception between the two looks at it (4 a second).
LIVE_LINES = 80


def browser():
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return shutil.which(name)
    return None


def run(words, **kwargs):
    return subprocess.run(words, capture_output=True, text=True, timeout=PROGRAM_BOUND_S,
                          check=True, **kwargs)


def get(port, target, method="GET"):
    """(status, content type, body) of one request, sent as it stands."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.putrequest(method, target, skip_host=True, skip_accept_encoding=True)
    connection.putheader("Host", "station")
    connection.endheaders()
    reply = connection.getresponse()
    body = reply.read()
    connection.close()
    return reply.status, reply.getheader("Content-Type"), body


def raw_status(port, target):
    """The status of a request line sent byte for byte (no client tidies the
    path), and the answer's bytes."""
    with socket.create_connection(("127.0.0.1", port), timeout=30) as sock:
        sock.sendall(b"GET " + target + b" HTTP/1.1\r\nHost: station\r\nConnection: close\r\n\r\n")
        answer = b""
        while True:
            part = sock.recv(65536)
            if not part:
                break
            answer += part
    return int(answer[9:12]), answer


def screenshot(chrome, url, size, path, work):
    profile = tempfile.mkdtemp(dir=work, prefix="profile-")
    words = [chrome, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-proxy-server", "--hide-scrollbars", "--user-data-dir=" + profile,
             "--window-size=%d,%d" % size, "--screenshot=" + path, url]
    if os.geteuid() == 0:
        words.insert(1, "--no-sandbox")
    subprocess.run(words, capture_output=True, timeout=BROWSER_BOUND_S, check=True)
    shutil.rmtree(profile, ignore_errors=True)
    if not os.path.exists(path):
        raise AssertionError("no screenshot of " + url)


def pixels(path):
    """The screenshot as RGB bytes, through ImageMagick."""
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         timeout=PROGRAM_BOUND_S, check=True)
    return out.stdout


def count_grey(rgb, low, high):
    """Pixels of a neutral grey (red, green and blue within 8 of each other)
    with a level from `low` to `high`: the fax pictures' pixels, not the
    page's tinted colours or its near-white background."""
    count = 0
    for i in range(0, len(rgb) - 2, 3):
        r, g, b = rgb[i], rgb[i + 1], rgb[i + 2]
        if low <= g <= high and abs(r - g) < 8 and abs(g - b) < 8 and abs(r - b) < 8:
            count += 1
    return count


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def png_height(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">I", header[20:24])[0]


def hiss(seconds, rate, seed):
    """The receiver's noise alone, as 16-bit samples."""
    noise = random.Random(seed)
    return b"".join(struct.pack("<h", int(noise.gauss(0, 1600))) for _ in range(seconds * rate))


def recording(orvex, work, env):
    """A night's recording of two transmissions (the chart at 120 lpm, the
    clouds at 240 lpm, both from the test transmitter) with the receiver's
    hiss before, between and after them, named as gqrx names it."""
    path = os.path.join(work, "gqrx_20251025_074804_7880000.wav")
    parts = []
    rate = None
    for picture, lpm in (("chart", 120), ("clouds", 240)):
        audio = os.path.join(work, picture + ".wav")
        run([orvex, "transmit", picture, "-o", audio, "--lpm", str(lpm), "--seed", "1"], env=env)
        with wave.open(audio) as w:
            rate = w.getframerate()
            parts.append(w.readframes(w.getnframes()))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(hiss(3, rate, 1) + parts[0] + hiss(20, rate, 2) + parts[1] + hiss(3, rate, 3))
    return path


class Process:
    """A program that serves; its first line names its port."""

    def __init__(self, words, pattern, stream, **kwargs):
        self.process = subprocess.Popen(words, text=True, **kwargs)
        line = getattr(self.process, stream).readline()
        found = re.search(pattern, line)
        expect(found, "%s said: %r" % (words[0], line))
        self.port = int(found.group(1))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=PROGRAM_BOUND_S)


def check_archive(orvex, chrome, out_dir, work, env):
    # The archive as orvex watch leaves it, its pictures in the station's
    # own FIG format (served as PNG).
    archive = os.path.join(work, "archive")
    watched = run([orvex, "watch", recording(orvex, work, env), "--archive", archive, "--label",
                   "DWD", "--format", "fig"], env=env).stderr
    saved = re.findall(r"saved (\S+) ", watched)
    expect(len(saved) == 2, "watch said: " + watched)
    first, second = saved
    day = first.split("/")[0]
    expect(day == "2025-10-25" and first.endswith("Z_DWD.fig"), "placed as " + first)
    with open(os.path.join(archive, "latest.json")) as f:
        expect(json.load(f)["path"] == second, "latest.json is not the newest")
    newest_png = second[:-4] + ".png"
    converted = os.path.join(work, "converted.png")
    run([orvex, "convert", os.path.join(archive, second), converted], env=env)

    server = Process([orvex, "serve", archive, "--http", "127.0.0.1:0"],
                     r"at http://127\.0\.0\.1:(\d+)/", "stderr", stderr=subprocess.PIPE, env=env)
    try:
        port = server.port
        status, kind, body = get(port, "/api/pictures")
        expect(status == 200 and kind == "application/json", "/api/pictures: %d %s" % (status, kind))
        listed = json.loads(body)
        files = [p["file"] for p in listed["pictures"]]
        expect(files == [second, first], "listed " + repr(files))
        expect(listed["pictures"][0]["start"] > listed["pictures"][1]["start"], "not newest first")

        # The FIG as PNG: the same pixels as orvex convert gives.
        status, kind, png = get(port, "/pictures/" + newest_png)
        expect(status == 200 and kind == "image/png", "converted FIG: %d %s" % (status, kind))
        served = os.path.join(work, "served.png")
        with open(served, "wb") as f:
            f.write(png)
        differ = subprocess.run(["compare", "-metric", "AE", served, converted, "null:"],
                                capture_output=True, text=True, timeout=PROGRAM_BOUND_S)
        expect(differ.stderr.strip() == "0", "served and converted differ: " + differ.stderr)

        for target in (b"/../../etc/passwd", b"/%2e%2e/%2e%2e/etc/passwd",
                       b"/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", b"/pictures/../../../etc/passwd",
                       b"/pictures/..%2f..%2f..%2fetc%2fpasswd",
                       b"/pictures/%2e%2e%2f%2e%2e%2f%2e%2e%2fetc%2fpasswd",
                       b"/pictures/2025-10-25/..%2F..%2F..%2Fetc%2Fpasswd",
                       b"/pictures/2025-10-25/..%252F..%252Fetc%252Fpasswd",
                       ("/pictures/" + first[:-4] + ".png%00/../../../etc/passwd").encode()):
            status, answer = raw_status(port, target)
            expect(status == 404 and b"root:" not in answer, "%s: %d" % (target, status))
        expect(get(port, "/api/pictures", "POST")[0] == 405, "POST answered")

        status, _, page = get(port, "/")
        expect(('<img id="newest-picture" src="/pictures/%s"' % newest_png).encode() in page,
               "the front page's large picture is not the newest")
        url = "http://127.0.0.1:%d/" % port
        desktop = os.path.join(out_dir, "front-desktop.png")
        phone = os.path.join(out_dir, "front-phone.png")
        screenshot(chrome, url, DESKTOP, desktop, work)
        screenshot(chrome, url, PHONE, phone, work)
        screenshot(chrome, url + "view/" + second[:-4], PHONE,
                   os.path.join(out_dir, "picture-phone.png"), work)
        # The newest picture (the clouds: smooth greys) stands large on the
        # page: far more grey pixels than the small copy of the chart.
        desktop_greys = count_grey(pixels(desktop), 40, 215)
        phone_greys = count_grey(pixels(phone), 40, 215)
        print("grey pixels of the pictures: desktop %d, phone %d" % (desktop_greys, phone_greys))
        expect(desktop_greys > 60000, "the desktop screenshot shows no large picture")
        expect(phone_greys > 15000, "the phone screenshot shows no large picture")
    finally:
        code = server.stop()
        said = server.process.stderr.read()
    expect(code == 0 and "stopped by SIGTERM" in said, "orvex serve ended with %d: %s" % (code, said))


def check_reception(live_feed, chrome, out_dir, work):
    archive = os.path.join(work, "empty")
    os.makedirs(archive)
    feed = Process([live_feed, archive], r"port (\d+)", "stdout", stdin=subprocess.PIPE,
                   stdout=subprocess.PIPE)

    def say(command):
        feed.process.stdin.write(command + "\n")
        feed.process.stdin.flush()
        answer = feed.process.stdout.readline().strip()
        expect(answer == "ok", "%s: %s" % (command, answer))

    def status():
        return json.loads(get(feed.port, "/api/status")[2])

    try:
        url = "http://127.0.0.1:%d/" % feed.port
        say("phasing")
        expect(status()["state"] == "phasing", "not phasing")
        say("begin 640 DWD")
        lines = []
        dark = []
        for part in (1, 2):
            say("rows 160")
            now = status()
            expect(now["state"] == "receiving" and now["text"] == "Receiving line %d" % now["line"],
                   "status: %r" % now)
            lines.append(now["line"])
            shot = os.path.join(out_dir, "live-desktop-%d.png" % part)
            screenshot(chrome, url, DESKTOP, shot, work)
            dark.append(count_grey(pixels(shot), 0, 40))
        screenshot(chrome, url, PHONE, os.path.join(out_dir, "live-phone.png"), work)
        print("lines %r; dark pixels of the received part %r" % (lines, dark))
        expect(lines == [160, 320], "the line count did not rise: %r" % lines)
        # Half of each received row is black: 640 x 160 / 2 more dark pixels.
        expect(dark[0] > 40000 and dark[1] > dark[0] + 40000, "the picture did not grow: %r" % dark)
        say("saved 2025-10-25/074804Z_DWD.png")
        expect(status()["text"] == "Saved 2025-10-25/074804Z_DWD.png", "not saved")
    finally:
        feed.process.stdin.close()
        feed.process.wait(timeout=PROGRAM_BOUND_S)


def check_watch(orvex, chrome, out_dir, work, env):
    """orvex watch with its web view, on the test transmitter behind COM1 in
    real time: the status reports the rising line count, the front page
    shows the part received, and SIGTERM saves the picture under way."""
    archive = os.path.join(work, "watched")
    watch = Process([orvex, "watch", "--com1", "transmitter,lpm=240", "--archive", archive,
                     "--label", "live", "--http", "127.0.0.1:0"],
                    r"at http://127\.0\.0\.1:(\d+)/", "stderr", stderr=subprocess.PIPE, env=env)
    said = []

    def wait_for(words):
        """The watch's lines until one holds `words` (its log is the clock)."""
        while True:
            ready, _, _ = select.select([watch.process.stderr], [], [], PROGRAM_BOUND_S)
            expect(ready, "watch said nothing more than %r" % said)
            line = watch.process.stderr.readline()
            expect(line, "watch ended: %r" % said)
            said.append(line)
            if words in line:
                return

    def status():
        return json.loads(get(watch.port, "/api/status")[2])

    def wait_for_line(line):
        """The status once the reception has passed `line`; between two
        looks, the watch's log is waited on for half a second."""
        while True:
            now = status()
            if now["line"] >= line:
                return now
            ready, _, _ = select.select([watch.process.stderr], [], [], 0.5)
            if ready:
                said.append(watch.process.stderr.readline())
                expect(said[-1], "watch ended: %r" % said)

    try:
        url = "http://127.0.0.1:%d/" % watch.port
        wait_for("receiving: 240 lpm")
        lines = []
        greys = []
        for part in (1, 2):
            wait_for_line(part * LIVE_LINES)
            # The front page as it stands, and the status right after it.
            shot = os.path.join(out_dir, "watch-desktop-%d.png" % part)
            screenshot(chrome, url, DESKTOP, shot, work)
            now = status()
            expect(now["state"] == "receiving" and now["text"] == "Receiving line %d" % now["line"],
                   "status: %r" % now)
            lines.append(now["line"])
            greys.append(count_grey(pixels(shot), 0, 215))
        screenshot(chrome, url, PHONE, os.path.join(out_dir, "watch-phone.png"), work)
        print("watch: lines %r; grey pixels of the received part %r" % (lines, greys))
        expect(lines[1] > lines[0] > 0, "the line count did not rise: %r" % lines)
        expect(greys[1] > greys[0], "the picture did not grow: %r" % greys)
    finally:
        code = watch.stop()
        said += watch.process.stderr.readlines()
    text = "".join(said)
    expect(code == 0 and " rows, stopped" in text and "orvex watch: stopped" in text,
           "orvex watch ended with %d: %s" % (code, text))
    saved = re.search(r"saved (\S+) ", text).group(1)
    with open(os.path.join(archive, saved[:-4] + ".json")) as f:
        record = json.load(f)
    expect(record["stop"] == "stopped" and record["label"] == "live", "record: %r" % record)


def main():
    orvex, live_feed, out_dir = [os.path.abspath(a) for a in sys.argv[1:4]]
    chrome = browser()
    if not chrome:
        print("skipped: no chromium to look at the pages with")
        return SKIP
    if not shutil.which("convert") or not shutil.which("compare"):
        print("skipped: ImageMagick's convert and compare are not installed")
        return SKIP
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, ORVEX_HOME=os.path.join(work, "home"))
        check_archive(orvex, chrome, out_dir, work, env)
        check_reception(live_feed, chrome, out_dir, work)
        check_watch(orvex, chrome, out_dir, work, env)
    print("screenshots in " + out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
