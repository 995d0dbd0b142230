#!/usr/bin/env python3
"""orvex capture from a sound card: a private PulseAudio server with a null
sink, the off-air recording (Northwood, 120 lines a minute) played into it,
the station listening on the sink's monitor through SDL (`--com1 audio`: SDL
lists no monitors by name, so the monitor is made the default input), in a
window under a private Xvfb whose keys end the capture (Enter) and save the
picture (S). While it listens, parec records what the monitor carries. The
received picture is held against `orvex decode` of that recording (the
audio as the station heard it) and of the recording played (which the
sound server resampled): after aligning the start, within one grey level on
at least MONITOR_MATCH and RECORDING_MATCH of the pixels, with as many rows,
and with the last quarter of the picture at the same offset as the first.
Every line is 640 samples, so a sample lost anywhere would move the rest of
the picture by a pixel and leave it a row short or long.

The station takes its pixels at whatever moment within a pixel its own
timing falls, and on this noisy recording the decode of the same audio
begun a third of a pixel later matches itself on only about 88% of the
pixels. So the decode is made at a few sub-pixel starts (the audio with a
few samples of silence in front) and the capture is held against the one it
fits best: there the station and the decode take the same samples.

The playing runs in real time, so only the first PLAY_S seconds of the
recording are played: the start tone (made longer by its own first seconds
again, so that the station, started once the audio flows, still hears it),
the phasing lines and about a minute of the chart. The decode gets exactly
the audio played.

Usage: sound_card_test.py ORVEX TEST_OUTPUT_DIR RECORDINGS_DIR [REQUIRED]

REQUIRED 1 (the build named the recordings directory): a missing recording
fails the test rather than skipping it.
"""
import glob
import os
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import live_station as live  # noqa: E402

RECORDING = "gya-4608khz-0748z.wav"
RECORDING_RATE_HZ = 7119
PLAY_S = 90
# The recording begins in the last 3.5 s of the start tone; the station is
# started once the audio flows (its interface check needs a signal), so the
# tone is made longer by its own first seconds, played again before it.
START_TONE_S = 3
LEAD_IN_S = 9
# The station set as for this transmission: FAX 120 (120 lines a minute,
# 3:4, start tone, 200 Hz stop tone, white phasing) with its black and white.
SETTINGS = dict(lpm_index=1, compression=1, start_tone=1, stop_tone=2, phasing=2,
                saving_format=2, black=1470, white=2265)  # TIF
WINDOW_BOUND_S = 60
STATION_START_BOUND_S = 20
PLAY_BOUND_S = PLAY_S + LEAD_IN_S + 60
QUIET_S = 3  # no new line for this long once the audio has ended: all of it is in
QUIET_BOUND_S = 60
MENU_BOUND_S = 30
EXIT_BOUND_S = 30
SHOT_INTERVAL_S = 0.25
MAX_SHIFT_ROWS = 6
MAX_SHIFT_PIXELS = 24
# Within one grey level of the decode: of the same audio as the station
# heard it, and of the recording (which the sound server resampled).
MONITOR_MATCH = 0.95
RECORDING_MATCH = 0.90
LINES_A_MINUTE = 120
PIXELS_PER_LINE = 640
PHASES_A_PIXEL = 12  # the decode's sub-pixel starts


def cut(source, target, seconds, lead_in_s):
    """The first `seconds` of the recording, after `lead_in_s` more of its
    start tone (its first seconds again and again). Returns the frames."""
    with wave.open(source, "rb") as f:
        params = f.getparams()
        rate = f.getframerate()
        frames = f.readframes(int(seconds * rate))
    frame_bytes = params.sampwidth * params.nchannels
    tone = frames[:int(START_TONE_S * rate) * frame_bytes]
    lead_in = tone * int(-(-lead_in_s // START_TONE_S))
    with wave.open(target, "wb") as f:
        f.setparams(params)
        f.writeframes(lead_in + frames)
    return (len(lead_in) + len(frames)) // frame_bytes


def lines_logged(path):
    try:
        with open(path) as f:
            return max(0, len(f.read().splitlines()) - 1)
    except FileNotFoundError:
        return 0


def wait_until_quiet(log):
    """Until the timing log has had no new line for QUIET_S seconds."""
    deadline = time.monotonic() + QUIET_BOUND_S
    count, since = lines_logged(log), time.monotonic()
    while time.monotonic() - since < QUIET_S:
        if time.monotonic() > deadline:
            raise TimeoutError("lines kept coming after the audio had ended")
        try:
            live.wait_for(lambda: lines_logged(log) != count, SHOT_INTERVAL_S, "a line")
            count, since = lines_logged(log), time.monotonic()
        except TimeoutError:
            pass


def wait_for_menu_change(server, window, station, first):
    """A screenshot once the key-menu line differs from the one in `first`."""
    deadline = time.monotonic() + MENU_BOUND_S
    while time.monotonic() < deadline and station.poll() is None:
        shot = live.screenshot(server.display, window)
        if shot and first and live.key_menu(shot) != live.key_menu(first):
            return shot
        # A look a quarter of a second, not one after another: the station
        # runs in real time beside the screenshots.
        try:
            live.wait_for(lambda: station.poll() is not None, SHOT_INTERVAL_S, "the next look")
        except TimeoutError:
            pass
    return None


def match(received, reference, dy, dx, step=1):
    """(pixels compared, pixels within one level) with received[y][x] held
    against reference[y + dy][x + dx]."""
    compared = close = 0
    for y in range(0, len(received), step):
        ry = y + dy
        if not 0 <= ry < len(reference):
            continue
        row, ref = received[y], reference[ry]
        for x in range(max(0, -dx), min(len(row), len(ref) - dx), step):
            compared += 1
            close += abs(row[x] - ref[x + dx]) <= 1
    return compared, close


def best_shift(received, reference):
    def share(shift):
        compared, close = match(received, reference, *shift, step=4)
        return close / compared if compared else 0
    shifts = [(dy, dx) for dy in range(-MAX_SHIFT_ROWS, MAX_SHIFT_ROWS + 1)
              for dx in range(-MAX_SHIFT_PIXELS, MAX_SHIFT_PIXELS + 1)]
    coarse = max(shifts, key=share)
    # At full resolution around the best coarse shift.
    near = [(coarse[0] + a, coarse[1] + b) for a in (-1, 0, 1) for b in range(-3, 4)]
    return max(near, key=lambda s: match(received, reference, *s)[1] /
               max(1, match(received, reference, *s)[0]))


def padded(source, target, frames):
    """`source` with `frames` of silence in front."""
    with wave.open(source, "rb") as f:
        params = f.getparams()
        audio = f.readframes(f.getnframes())
    with wave.open(target, "wb") as f:
        f.setparams(params)
        f.writeframes(bytes(frames * params.sampwidth * params.nchannels) + audio)


def samples_per_pixel(audio):
    with wave.open(audio, "rb") as f:
        return f.getframerate() * 60 / LINES_A_MINUTE / PIXELS_PER_LINE


def decode_at_phases(orvex, home, audio, work):
    """`orvex decode` of `audio` at each sub-pixel start: the pictures by the
    samples of silence in front, or what decode said when it failed."""
    decodes = {}
    per_pixel = samples_per_pixel(audio)
    step = max(1, round(per_pixel / PHASES_A_PIXEL))
    for phase in range(0, int(per_pixel) + 1, step):
        decoded_tif = os.path.join(work, "decoded-%d.tif" % phase)
        shifted = os.path.join(work, "shifted.wav")
        padded(audio, shifted, phase)
        decode = subprocess.run(
            [orvex, "decode", shifted, "-o", decoded_tif, "--preset", "station", "--interface",
             "squarer"], env=dict(os.environ, ORVEX_HOME=home), capture_output=True, text=True)
        if decode.returncode != 0:
            return decode.stderr
        decodes[phase] = live.read_tif(decoded_tif)[2]
    return decodes


def start_station(orvex, work, env, server, player):
    """The capture, started again while its interface check finds no signal
    yet (the audio is on its way into the sink). (station, window) or None."""
    deadline = time.monotonic() + STATION_START_BOUND_S
    while time.monotonic() < deadline and player.poll() is None:
        station = subprocess.Popen(
            [orvex, "capture", "--graphics", "window", "--com1", "audio,interface=squarer"],
            cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True)
        window = []
        try:
            live.wait_for(lambda: station.poll() is not None or
                          window.extend(live.visible_windows(server.display)) or window,
                          WINDOW_BOUND_S, "the station's window")
        except TimeoutError:
            station.kill()
            station.communicate()
            return None
        if window:
            live.focus_window(server.display, window[0])
            return station, window[0]
        out, err = station.communicate()
        if "Time out reading radio signal." not in out + err:
            print(out + err)
            return None
    return None


def capture_from_sound_card(orvex, work, env, played, monitor, log):
    """The station's picture (TIF) and what it printed, or (None, message)."""
    server = live.XServer()
    env = dict(env, DISPLAY=server.display, ORVEX_TIMING_LOG=log)
    env.pop("WAYLAND_DISPLAY", None)
    # What the sink's monitor carries, as the station hears it.
    recorder = subprocess.Popen(
        ["parec", "--device", live.PulseServer.SINK + ".monitor", "--rate",
         str(live.PulseServer.RATE_HZ), "--channels", "1", "--format", "s16le",
         "--file-format=wav", monitor], env=env, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    player = subprocess.Popen(["paplay", "--device", live.PulseServer.SINK, played], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    started = start_station(orvex, work, env, server, player)
    if started is None:
        for process in (player, recorder):
            process.kill()
            process.communicate()
        server.close()
        return None, "the station did not start listening"
    station, window = started
    failure = None
    try:
        _, player_err = player.communicate(timeout=PLAY_BOUND_S)
        if player.returncode != 0:
            failure = "paplay: " + player_err.strip()
        else:
            wait_until_quiet(log)
            # The look before the key: the pan menu may be drawn before a
            # look taken after it.
            before = live.screenshot(server.display, window)
            live.send_key(server.display, "Return")  # the end of the capture
            if wait_for_menu_change(server, window, station, before) is None:
                failure = "the pan menu never came"
            else:
                live.send_key(server.display, "s")
                live.wait_for(lambda: station.poll() is not None, EXIT_BOUND_S, "the save")
    except (TimeoutError, subprocess.TimeoutExpired) as error:
        failure = str(error)
    finally:
        for process in (player, station):
            if process.poll() is None:
                process.kill()
        player.communicate()
        recorder.terminate()  # parec ends its file on SIGTERM
        recorder.communicate()
        out, err = station.communicate(timeout=EXIT_BOUND_S)
        server.close()
    print(out + err)
    saved = glob.glob(os.path.join(work, "*.TIF"))
    if failure is None and (station.returncode != 0 or len(saved) != 1):
        failure = "exit %s, saved %s" % (station.returncode, saved)
    return (None, failure) if failure else (saved[0], out)


def main():
    orvex, out_dir, recordings = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    required = len(sys.argv) > 4 and sys.argv[4] == "1"
    recording = os.path.join(recordings, RECORDING)
    if not os.path.exists(recording):
        if required:
            print("the off-air recording %s is not here, and the build requires it" % recording)
            return 1
        print("skipped: the off-air recording %s is not here" % recording)
        return live.SKIP
    if not live.have("pulseaudio", "pactl", "paplay", "parec", "Xvfb", "xdotool", "import"):
        print("skipped: PulseAudio (pulseaudio, pactl, paplay, parec), Xvfb, xdotool or "
              "ImageMagick's import is not installed")
        return live.SKIP
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        live.write_settings(home, **SETTINGS)
        played = os.path.join(work, "played.wav")
        played_samples = cut(recording, played, PLAY_S, LEAD_IN_S)
        try:
            pulse = live.PulseServer(os.path.join(work, "pulse"))
        except RuntimeError as error:
            print("skipped:", error)
            return live.SKIP
        try:
            env = dict(pulse.env, ORVEX_HOME=home, SDL_AUDIODRIVER="pulseaudio")
            log = os.path.join(work, "timing.csv")
            monitor = os.path.join(work, "monitor.wav")
            received_tif, said = capture_from_sound_card(orvex, work, env, played, monitor, log)
        finally:
            pulse.close()
        if received_tif is None:
            print("FAILED:", said)
            return 1

        _, _, received = live.read_tif(received_tif)
        subprocess.run([orvex, "convert", received_tif,
                        os.path.join(out_dir, "sound_card_received.png")], check=True)
        print("played %d samples (%.1f s at %d Hz)" %
              (played_samples, played_samples / RECORDING_RATE_HZ, RECORDING_RATE_HZ))
        failed = False
        # The audio as the station heard it, and the recording as played.
        for name, audio, least in (("the sink's monitor", monitor, MONITOR_MATCH),
                                   ("the recording played", played, RECORDING_MATCH)):
            decodes = decode_at_phases(orvex, home, audio, work)
            if isinstance(decodes, str):
                print("FAILED: orvex decode of %s: %s" % (name, decodes))
                return 1
            if name == "the recording played":
                subprocess.run([orvex, "convert", os.path.join(work, "decoded-0.tif"),
                                os.path.join(out_dir, "sound_card_decoded.png")], check=True)
            failed |= not compare(name, received, decodes, samples_per_pixel(audio), least)
        return 1 if failed else 0


def compare(name, received, decodes, per_pixel, least):
    """Holds the capture against the decodes at each sub-pixel start (a
    dict by the samples of silence in front), at the one and the shift it
    fits best; false (with the reason said) when it does not match."""
    coarse = best_shift(received, decodes[0])
    near = [(coarse[0] + a, coarse[1] + b) for a in (-1, 0, 1) for b in (-1, 0, 1)]

    def share(phase_shift):
        compared, close = match(received, decodes[phase_shift[0]], *phase_shift[1])
        return close / compared if compared else 0
    phase, (dy, dx) = max(((phase, shift) for phase in decodes for shift in near), key=share)
    reference = decodes[phase]
    compared, close = match(received, reference, dy, dx)
    at_zero = match(received, decodes[0], *coarse)
    quarter = max(1, len(received) // 4)
    first = best_shift(received[:quarter], reference[:quarter + MAX_SHIFT_ROWS])
    top = len(received) - quarter
    last = best_shift(received[top:], reference[top:])
    print("against orvex decode of %s: rows %d and %d; aligned at %+d rows, %+d pixels and "
          "%d samples of %.1f a pixel: %.2f%% of %d pixels within one level (%.2f%% at no "
          "sample); first quarter at %+d, %+d, last at %+d, %+d" %
          (name, len(received), len(reference), dy, dx, phase, per_pixel,
           100 * close / compared, compared, 100 * at_zero[1] / max(1, at_zero[0]),
           first[0], first[1], last[0], last[1]))
    ok = True
    if close < least * compared:
        print("FAILED: fewer than %.0f%% of the pixels within one level" % (100 * least))
        ok = False
    if abs(len(received) - len(reference)) > 1:
        print("FAILED: the rows differ")
        ok = False
    if first != last:
        print("FAILED: the picture moved between its first and last quarter (samples lost)")
        ok = False
    return ok


if __name__ == "__main__":
    sys.exit(main())
