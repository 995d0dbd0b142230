#!/usr/bin/env python3
"""The web view in a headless Chromium.

An archive of two transmissions, each sent by the test transmitter and
received by orvex decode (one saved as PNG, one as FIG), is put together as
the unattended station leaves it; orvex serve shows it. The API lists both,
newest first; the FIG comes as PNG, as orvex convert makes it; paths out of
the archive are refused; the front page, at a desktop's and at a phone's
width, shows the newest picture large. Then a fake reception feeds the
server line by line: the status reports the rising line count, and the
front page shows the part received, growing.

Screenshots go into TEST_OUTPUT_DIR.

Usage: browser_test.py ORVEX ARCHIVE_PUT LIVE_FEED TEST_OUTPUT_DIR
"""
import datetime
import http.client
import json
import os
import re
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


def receive(orvex, picture, name, lpm, work, env):
    """A transmission of `picture`, received by orvex decode into `name`;
    returns the picture's path and its record's fields from what the
    decode reported."""
    audio = os.path.join(work, os.path.splitext(name)[0] + ".wav")
    out = os.path.join(work, name)
    run([orvex, "transmit", picture, "-o", audio, "--lpm", str(lpm)], env=env)
    decoded = run([orvex, "decode", audio, "-o", out], env=env).stderr
    settled = re.search(r"auto: (\d+) lpm, IOC (\d+) .*black (\d+) Hz, white (\d+) Hz, "
                        r"clock (\d+),.* interface (\w+)", decoded)
    ended = re.search(r"(\d+) picture lines received; (stop tone) heard", decoded)
    expect(settled and ended, "decode said: " + decoded)
    with wave.open(audio) as w:
        seconds = w.getnframes() // w.getframerate()
    return out, {"lpm": settled.group(1), "ioc": settled.group(2), "black_hz": settled.group(3),
                 "white_hz": settled.group(4), "clock_hz": settled.group(5),
                 "interface": settled.group(6), "lines": ended.group(1), "stop": ended.group(2),
                 "source": os.path.basename(audio), "time_from": "start option"}, seconds


def put(archive_put, archive, picture, start, seconds, fields):
    end = (datetime.datetime.fromisoformat(start[:-1]) + datetime.timedelta(seconds=seconds))
    words = [archive_put, archive, picture, start, "end=" + end.isoformat() + "Z"]
    words += ["%s=%s" % item for item in sorted(fields.items())]
    return run(words).stdout.strip()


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


def check_archive(orvex, archive_put, chrome, out_dir, work, env):
    archive = os.path.join(work, "archive")
    os.makedirs(archive)
    chart, chart_fields, chart_s = receive(orvex, "chart", "chart.png", 120, work, env)
    clouds, clouds_fields, clouds_s = receive(orvex, "clouds", "clouds.fig", 240, work, env)
    converted = os.path.join(work, "converted.png")
    run([orvex, "convert", clouds, converted], env=env)
    chart_fields.update(label="DWD", rows=png_height(chart), quality=0.97)
    clouds_fields.update(label="DWD", rows=png_height(converted))
    first = put(archive_put, archive, chart, "2025-10-25T07:48:04Z", chart_s, chart_fields)
    second = put(archive_put, archive, clouds, "2025-10-25T09:12:30Z", clouds_s, clouds_fields)
    expect((first, second) == ("2025-10-25/074804Z_DWD.png", "2025-10-25/091230Z_DWD.fig"),
           "placed as %s and %s" % (first, second))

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
        status, kind, png = get(port, "/pictures/2025-10-25/091230Z_DWD.png")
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
                       b"/pictures/2025-10-25/074804Z_DWD.png%00/../../../etc/passwd"):
            status, answer = raw_status(port, target)
            expect(status == 404 and b"root:" not in answer, "%s: %d" % (target, status))
        expect(get(port, "/api/pictures", "POST")[0] == 405, "POST answered")

        status, _, page = get(port, "/")
        expect(b'<img id="newest-picture" src="/pictures/2025-10-25/091230Z_DWD.png"' in page,
               "the front page's large picture is not the newest")
        url = "http://127.0.0.1:%d/" % port
        desktop = os.path.join(out_dir, "front-desktop.png")
        phone = os.path.join(out_dir, "front-phone.png")
        screenshot(chrome, url, DESKTOP, desktop, work)
        screenshot(chrome, url, PHONE, phone, work)
        screenshot(chrome, url + "view/2025-10-25/091230Z_DWD", PHONE,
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


def main():
    orvex, archive_put, live_feed, out_dir = [os.path.abspath(a) for a in sys.argv[1:5]]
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
        check_archive(orvex, archive_put, chrome, out_dir, work, env)
        check_reception(live_feed, chrome, out_dir, work)
    print("screenshots in " + out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
