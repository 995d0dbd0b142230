#!/usr/bin/env python3
"""An HF radio-fax transmission as audio, from a picture.

A generator of its own, sharing nothing with the station's test
transmitter, so that a recording made with it tests the station against
what an HF fax station sends rather than against itself. Python's standard
library only.

Each transmission is, in order (the times are the transmitter's own clock):

  start tone   the carrier keyed between black and white, 300 Hz before an
               IOC 576 transmission and 675 Hz before IOC 288 (--start-s)
  phasing      whole lines: a pulse of the phasing colour over the first 5%
               of each line, the rest in the other colour (--phasing-s)
  picture      one line per row of the picture; the row's pixels spread
               evenly over the line, each pixel's brightness linear between
               the black and white frequencies. A picture IOC x pi pixels
               wide (1810 for IOC 576, 905 for IOC 288) has the standard
               resolution; any other width is a coarser or finer line.
  stop tone    the carrier keyed between black and white at 450 Hz
               (--stop-tone, --stop-s)
  black        the carrier at black (--black-after-s)

The carrier's phase runs on continuously (an FM transmitter keyed between
frequencies, as on the air). Then the channel: a clock error of the
transmitter (--ppm: positive runs fast, every line a little short), slow
fades (--fade-db, --fade-s), a dropout of the carrier in the middle of
each picture (--dropout-s, --dropout-at-s), white noise (--snr), and the receiver's hiss
alone before and between transmissions (--lead-s, --gap-s, --hiss).

Pictures: PGM (P2 or P5) or PNG (8-bit or less; grey, grey with alpha,
RGB, RGBA or palette; not interlaced), read as brightness 0..255.

Several pictures make several transmissions in one file, in order, each
after --gap-s of hiss. A picture may carry options of its own after an
@: chart.png@lpm=240,phasing=black,ioc=288 (the keys: lpm, ioc, black,
white, phasing, ppm, stop-tone).

Examples:
  tools/fax_generator.py chart.png -o FAX.wav
  tools/fax_generator.py chart.pgm -o fast.wav --lpm 240 --phasing black --ppm 30
  tools/fax_generator.py a.png b.png@lpm=240 -o two.wav --gap-s 20 --snr 15
"""

import argparse
import math
import random
import struct
import sys
import wave
import zlib

PHASING_PULSE_SHARE = 0.05
START_TONES_HZ = {576: 300.0, 288: 675.0}
FULL_SCALE = 32767


# --- pictures -------------------------------------------------------------

class Picture:
    """Rows of brightness 0 (black) .. 255 (white)."""

    def __init__(self, width, rows):
        self.width = width
        self.rows = rows


def read_pgm(data):
    magic = data[:2]
    pos = 2

    def next_token():
        nonlocal pos
        while pos < len(data):
            c = data[pos:pos + 1]
            if c == b'#':
                while pos < len(data) and data[pos:pos + 1] not in (b'\n', b'\r'):
                    pos += 1
            elif c.isspace():
                pos += 1
            else:
                break
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        return data[start:pos]

    width = int(next_token())
    height = int(next_token())
    maxval = int(next_token())
    if maxval <= 0 or maxval > 65535:
        raise ValueError("PGM: bad maximum value")
    scale = 255.0 / maxval
    rows = []
    if magic == b'P2':
        values = [int(next_token()) for _ in range(width * height)]
    elif magic == b'P5':
        pos += 1  # the one whitespace byte after the maximum
        size = 2 if maxval > 255 else 1
        raw = data[pos:pos + width * height * size]
        if len(raw) < width * height * size:
            raise ValueError("PGM: the picture is cut short")
        if size == 1:
            values = list(raw)
        else:
            values = list(struct.unpack('>%dH' % (width * height), raw))
    else:
        raise ValueError("not a PGM file (P2 or P5)")
    for y in range(height):
        row = values[y * width:(y + 1) * width]
        rows.append([min(255, int(round(v * scale))) for v in row])
    return Picture(width, rows)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError("not a PNG file")
    pos = 8
    idat = b''
    palette = None
    header = None
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    if header is None:
        raise ValueError("PNG: no header")
    width, height, depth, colour, _, _, interlace = header
    if interlace:
        raise ValueError("PNG: interlaced pictures are not read")
    if depth > 8:
        raise ValueError("PNG: only 8 bits a sample or fewer are read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if channels is None:
        raise ValueError("PNG: unknown colour type")
    raw = zlib.decompress(idat)
    bits_per_pixel = depth * channels
    stride = (width * bits_per_pixel + 7) // 8
    step = max(1, bits_per_pixel // 8)
    previous = bytearray(stride)
    rows = []
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
        previous = line
        samples = []
        if depth == 8:
            samples = list(line)
        else:
            per_byte = 8 // depth
            mask = (1 << depth) - 1
            for i in range(width * channels):
                byte = line[i // per_byte]
                shift = 8 - depth * (i % per_byte + 1)
                samples.append((byte >> shift) & mask)
        grey_scale = 255.0 / ((1 << depth) - 1)
        row = []
        for x in range(width):
            px = samples[x * channels:(x + 1) * channels]
            if colour == 3:
                r, g, b = palette[px[0]]
                value = 0.299 * r + 0.587 * g + 0.114 * b
            elif colour in (0, 4):
                value = px[0] * grey_scale
            else:
                value = 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]
            row.append(min(255, int(round(value))))
        rows.append(row)
    return Picture(width, rows)


def read_picture(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] == b'\x89PNG\r\n\x1a\n':
        return read_png(data)
    if data[:2] in (b'P2', b'P5'):
        return read_pgm(data)
    raise ValueError("%s: neither PNG nor PGM" % path)


# --- one transmission -------------------------------------------------------

class Transmission:
    """What one transmission sends at each moment, as brightness 0..1."""

    def __init__(self, picture, opts):
        self.picture = picture
        self.line_s = 60.0 / opts.lpm
        self.black = opts.black
        self.white = opts.white
        self.phasing = opts.phasing
        self.start_hz = START_TONES_HZ[opts.ioc]
        self.stop_hz = {'450': 450.0, '200': 200.0, 'off': 0.0}[opts.stop_tone]
        self.ppm = opts.ppm
        self.start_s = opts.start_s
        self.phasing_lines = int(round(opts.phasing_s / self.line_s)) if opts.phasing != 'none' else 0
        self.phasing_end = self.start_s + self.phasing_lines * self.line_s
        self.picture_end = self.phasing_end + len(picture.rows) * self.line_s
        self.stop_end = self.picture_end + (opts.stop_s if self.stop_hz else 0)
        self.end = self.stop_end + opts.black_after_s
        # A dropout: the carrier gone under the receiver's hiss for a while.
        self.dropout_from = self.phasing_end + opts.dropout_at_s
        self.dropout_to = self.dropout_from + opts.dropout_s

    def brightness(self, t):
        if t < self.start_s:
            return 1.0 if (t * self.start_hz) % 1.0 < 0.5 else 0.0
        if t < self.phasing_end:
            in_line = ((t - self.start_s) / self.line_s) % 1.0
            pulse = in_line < PHASING_PULSE_SHARE
            white_pulse = self.phasing == 'white'
            return 1.0 if pulse == white_pulse else 0.0
        if t < self.picture_end:
            lines = (t - self.phasing_end) / self.line_s
            row = self.picture.rows[min(int(lines), len(self.picture.rows) - 1)]
            column = min(int((lines % 1.0) * self.picture.width), self.picture.width - 1)
            return row[column] / 255.0
        if t < self.stop_end:
            return 1.0 if ((t - self.picture_end) * self.stop_hz) % 1.0 < 0.5 else 0.0
        return 0.0

    def frequency(self, t):
        """The carrier's frequency; None while it has dropped out."""
        if self.dropout_from <= t < self.dropout_to:
            return None
        return self.black + (self.white - self.black) * self.brightness(t)


# --- the channel ------------------------------------------------------------

class Channel:
    def __init__(self, opts):
        self.rate = opts.rate
        self.amplitude = opts.amplitude
        self.random = random.Random(opts.seed)
        self.noise = 0.0
        if opts.snr is not None:
            carrier_power = self.amplitude ** 2 / 2
            self.noise = math.sqrt(carrier_power / 10 ** (opts.snr / 10))
        # Without a carrier a receiver still hisses (its AGC turns it up).
        self.hiss = max(self.noise, opts.hiss)
        self.fade_db = opts.fade_db
        self.fade_s = opts.fade_s
        self.fade_phase = self.random.random() * 2 * math.pi
        self.phase = 0.0
        self.samples = 0

    def gain(self):
        if not self.fade_db or not self.fade_s:
            return 1.0
        # A slow fade down to -fade_db at the bottom of each cycle.
        t = self.samples / self.rate
        depth = 1 - 10 ** (-self.fade_db / 20)
        return 1 - depth * 0.5 * (1 - math.cos(2 * math.pi * t / self.fade_s + self.fade_phase))

    def emit(self, out, frequency_hz):
        """One sample of the carrier at `frequency_hz` (None: no carrier)."""
        value = 0.0
        if frequency_hz is not None:
            self.phase += 2 * math.pi * frequency_hz / self.rate
            if self.phase > 2 * math.pi:
                self.phase -= 2 * math.pi
            value = self.amplitude * self.gain() * math.sin(self.phase)
        noise = self.noise if frequency_hz is not None else self.hiss
        if noise:
            value += self.random.gauss(0.0, noise)
        out.append(max(-FULL_SCALE, min(FULL_SCALE, int(round(value * FULL_SCALE)))))
        self.samples += 1


def send(channel, transmission, out):
    # The transmitter's clock: positive ppm runs fast, so its seconds pass
    # sooner and every line is a little short.
    factor = 1 + transmission.ppm * 1e-6
    count = int(math.ceil(transmission.end / factor * channel.rate))
    for n in range(count):
        t = n / channel.rate * factor
        channel.emit(out, transmission.frequency(t))


def hiss(channel, seconds, out):
    """No transmission: the receiver's noise alone."""
    for _ in range(int(round(seconds * channel.rate))):
        channel.emit(out, None)


# --- options ----------------------------------------------------------------

OVERRIDES = {
    'lpm': float, 'ioc': int, 'black': float, 'white': float, 'phasing': str,
    'ppm': float, 'stop-tone': str,
}


def split_overrides(text):
    path, _, rest = text.partition('@')
    overrides = {}
    for item in filter(None, rest.split(',')):
        key, equals, value = item.partition('=')
        if not equals or key not in OVERRIDES:
            raise ValueError("%s: '%s' is not KEY=VALUE with KEY one of %s"
                             % (text, item, ', '.join(OVERRIDES)))
        overrides[key.replace('-', '_')] = OVERRIDES[key](value)
    return path, overrides


def check(opts):
    if opts.lpm <= 0:
        raise ValueError("the lines per minute must be above 0")
    if opts.ioc not in START_TONES_HZ:
        raise ValueError("the IOC is 576 or 288")
    if opts.phasing not in ('white', 'black', 'none'):
        raise ValueError("the phasing is white, black or none")
    if opts.stop_tone not in ('450', '200', 'off'):
        raise ValueError("the stop tone is 450, 200 or off")
    if max(opts.black, opts.white) >= opts.rate / 2:
        raise ValueError("black and white must lie below half the sample rate")


def main(argv):
    parser = argparse.ArgumentParser(
        description=__doc__.split('\n\n')[0],
        epilog=__doc__[__doc__.index('\n\n') + 2:],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('pictures', nargs='+', metavar='PICTURE[@KEY=VALUE,...]')
    parser.add_argument('-o', '--output', required=True, help='the WAV file to write')
    parser.add_argument('--lpm', type=float, default=120, help='lines per minute (120)')
    parser.add_argument('--ioc', type=int, default=576,
                        help='index of cooperation, 576 or 288: chooses the start tone (576)')
    parser.add_argument('--black', type=float, default=1500, help='black in Hz (1500)')
    parser.add_argument('--white', type=float, default=2300, help='white in Hz (2300)')
    parser.add_argument('--phasing', default='white',
                        help="the phasing pulse's colour: white, black or none (white)")
    parser.add_argument('--start-s', type=float, default=5, help='start tone seconds (5)')
    parser.add_argument('--phasing-s', type=float, default=30, help='phasing seconds (30)')
    parser.add_argument('--stop-tone', default='450', help='450, 200 or off (450)')
    parser.add_argument('--stop-s', type=float, default=5, help='stop tone seconds (5)')
    parser.add_argument('--black-after-s', type=float, default=10,
                        help='black after the stop tone, seconds (10)')
    parser.add_argument('--ppm', type=float, default=0,
                        help="the transmitter clock's error; positive runs fast (0)")
    parser.add_argument('--rate', type=int, default=11025, help='samples a second (11025)')
    parser.add_argument('--amplitude', type=float, default=0.5, help='peak, full scale 1 (0.5)')
    parser.add_argument('--snr', type=float, default=None,
                        help='white noise at this signal-to-noise ratio in dB (none)')
    parser.add_argument('--fade-db', type=float, default=0,
                        help='slow fades this deep in dB (none)')
    parser.add_argument('--fade-s', type=float, default=7, help='seconds from fade to fade (7)')
    parser.add_argument('--lead-s', type=float, default=2,
                        help='hiss before the first transmission, seconds (2)')
    parser.add_argument('--gap-s', type=float, default=10,
                        help='hiss between transmissions, seconds (10)')
    parser.add_argument('--hiss', type=float, default=0.05,
                        help="the receiver's noise without a carrier, full scale 1 (0.05)")
    parser.add_argument('--dropout-s', type=float, default=0,
                        help='the carrier gone (hiss alone) this long in each picture (none)')
    parser.add_argument('--dropout-at-s', type=float, default=0,
                        help='where the dropout begins, seconds into the picture (0)')
    parser.add_argument('--seed', type=int, default=1, help="the noise's seed (1)")
    opts = parser.parse_args(argv)

    try:
        check(opts)
        channel = Channel(opts)
        out = []
        hiss(channel, opts.lead_s, out)
        for index, text in enumerate(opts.pictures):
            path, overrides = split_overrides(text)
            one = argparse.Namespace(**vars(opts))
            for key, value in overrides.items():
                setattr(one, key, value)
            check(one)
            if index:
                hiss(channel, opts.gap_s, out)
            send(channel, Transmission(read_picture(path), one), out)
        hiss(channel, 1, out)
    except (OSError, ValueError, zlib.error) as error:
        print('fax_generator: %s' % error, file=sys.stderr)
        return 1

    with wave.open(opts.output, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(opts.rate)
        w.writeframes(struct.pack('<%dh' % len(out), *out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
