"""What the live runs of the station share (the window test, the sound-card
test and the real-time measurement): a settings file, a private X server,
a private PulseAudio server, the station's window, screenshots, and the CPU
and memory of a process.

Every wait here waits on something (a process, a window, a file) with a
generous bound; none sleeps for a fixed time to let something happen.
"""
import os
import re
import shutil
import struct
import subprocess
import time
import zlib

# Settings record fields (offsets of ORVEX.CNF) and the defaults' grey ramp.
GREY_RAMP = [0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63]
SKIP = 77  # ctest's skip code


def write_settings(home, lpm_index=2, clock=1193200, compression=0, x_axes=0, y_axes=0,
                   start_tone=1, stop_tone=1, phasing=0, saving_format=1, black=1000, white=5000):
    """A 164-byte ORVEX.CNF in `home`: left to right, top down, no phasing."""
    record = struct.pack("<HHiHHHHHHHHH", 0, 0, clock, lpm_index, compression, 0, x_axes, y_axes,
                         0, start_tone, stop_tone, phasing)
    record += bytes(80)  # empty buffer path
    record += struct.pack("<HHHHH", saving_format, 0, black, white, white - black)
    record += bytes(g for grey in GREY_RAMP for g in (grey, grey, grey))
    assert len(record) == 164
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, "ORVEX.CNF"), "wb") as f:
        f.write(record)


def have(*programs):
    return all(shutil.which(p) for p in programs)


def wait_for(condition, bound_s, what):
    """Polls `condition` until it holds; fails after `bound_s` seconds."""
    deadline = time.monotonic() + bound_s
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("gave up waiting for " + what)
        time.sleep(0.05)


class XServer:
    """A private Xvfb; its display number from -displayfd."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        self.process.terminate()
        self.process.wait()


class PulseServer:
    """A private PulseAudio server of the test's own: its runtime and state
    in `directory`, and a null sink that plays into nothing (resampling with
    a good resampler to the rate the station asks of a card). Its monitor is
    the default input of every client of `env` (SDL lists no monitors by
    name, so the station opens it as its default sound card input).
    RuntimeError when the server does not start. (Run as root, as on a CI
    machine, the server warns that it is not meant for root but serves.)"""

    SINK = "orvex_test"
    RATE_HZ = 48000  # the station's sound card rate: its input is not resampled again

    def __init__(self, directory, bound_s=30):
        runtime = os.path.join(directory, "runtime")
        os.makedirs(runtime, exist_ok=True)
        socket = os.path.join(runtime, "native")
        self.env = dict(os.environ, PULSE_RUNTIME_PATH=runtime, PULSE_STATE_PATH=runtime,
                        HOME=directory, XDG_CONFIG_HOME=directory, PULSE_SERVER="unix:" + socket,
                        PULSE_SINK=self.SINK, PULSE_SOURCE=self.SINK + ".monitor")
        self.env.pop("DISPLAY", None)  # no X11 bell or session of the server's
        self.log = os.path.join(directory, "pulseaudio.log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                ["pulseaudio", "--daemonize=no", "--system=false", "-n", "--exit-idle-time=-1",
                 "--use-pid-file=false", "--log-target=stderr", "--resample-method=soxr-vhq",
                 "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                 "-L", "module-null-sink sink_name=%s rate=%d channels=1" % (self.SINK,
                                                                             self.RATE_HZ)],
                env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        try:
            wait_for(lambda: self.process.poll() is not None or self._answers(), bound_s,
                     "the PulseAudio server")
        except TimeoutError:
            self.close()
            raise RuntimeError("the PulseAudio server did not answer")
        if self.process.poll() is not None:
            with open(self.log) as log:
                raise RuntimeError("PulseAudio did not start: " + log.read().strip())

    def _answers(self):
        return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def visible_windows(display):
    """The station's windows on show now (none yet is an empty list)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ORVEX"],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return out.stdout.split()


def focus_window(display, window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window],
                   env=dict(os.environ, DISPLAY=display), check=False)


def find_window(display, bound_s=60):
    """The station's window, once it is mapped."""
    out = subprocess.run(["timeout", str(bound_s), "xdotool", "search", "--sync", "--onlyvisible",
                          "--name", "ORVEX"], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True)
    ids = out.stdout.split()
    if not ids:
        raise TimeoutError("no station window appeared")
    focus_window(display, ids[0])
    return ids[0]


def send_key(display, key):
    subprocess.run(["xdotool", "key", key], env=dict(os.environ, DISPLAY=display), check=False)


def screenshot(display, window):
    """The window as (width, height, rgb bytes), or None once it has gone.
    ImageMagick writes 16-bit samples for a deep build unless told otherwise."""
    out = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                         env=dict(os.environ, DISPLAY=display), capture_output=True)
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", out.stdout)
    if out.returncode != 0 or not header or header.group(3) != b"255":
        return None
    width, height = int(header.group(1)), int(header.group(2))
    rgb = out.stdout[header.end():header.end() + width * height * 3]
    return (width, height, rgb) if len(rgb) == width * height * 3 else None


def write_png(path, shot):
    width, height, rgb = shot
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                                    0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


# The key-menu line: the last 10 of the monitor's 480 lines.
KEY_MENU_LINES = 10
MONITOR_LINES = 480


def key_menu_top(shot):
    """The first row of the key-menu line in a screenshot of the window
    (the frame fills the window's height)."""
    height = shot[1]
    return height - (height * KEY_MENU_LINES + MONITOR_LINES - 1) // MONITOR_LINES


def lit_rows(shot):
    """Rows of the screenshot above the key-menu line with anything but black."""
    width, _, rgb = shot
    stride = width * 3
    return sum(1 for y in range(key_menu_top(shot))
               if rgb[y * stride:(y + 1) * stride].strip(b"\0"))


def key_menu(shot):
    """The key-menu line's pixels: what tells one screen from another."""
    width, _, rgb = shot
    return rgb[key_menu_top(shot) * width * 3:]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def read_tif(path):
    """A TIF as the station writes it (4-bit grey, uncompressed, little-endian):
    (width, height, rows of levels)."""
    with open(path, "rb") as f:
        data = f.read()
    (ifd,) = struct.unpack_from("<I", data, 4)
    (count,) = struct.unpack_from("<H", data, ifd)
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack_from("<HHII", data, ifd + 2 + 12 * i)
        if kind == 3 and n == 1:
            value &= 0xFFFF
        tags[tag] = (kind, n, value)
    width, height = tags[256][2], tags[257][2]
    kind, n, offset = tags[273]
    if n > 1:
        offset = struct.unpack_from("<I" if kind == 4 else "<H", data, offset)[0]
    row_bytes = (width + 1) // 2
    rows = []
    for y in range(height):
        raw = data[offset + y * row_bytes:offset + (y + 1) * row_bytes]
        rows.append([(b >> shift) & 15 for b in raw for shift in (4, 0)][:width])
    return width, height, rows
