"""A terminal's screen as tmux's capture-pane -e gives it: the colour of
every cell and the block symbol in it, and that screen drawn as a picture
(each cell 8 x 16 pixels, the symbol's share of the cell in its foreground
colour), so that a person can look at what the colour cells show.
"""
import re

CELL_W, CELL_H = 8, 16
DEFAULT_FG = (192, 192, 192)
DEFAULT_BG = (0, 0, 0)

# The 16 colours of a terminal's palette (xterm's), then the 6 x 6 x 6 cube
# and the grey ramp of the 256-colour palette.
_BASE = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
         (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
_STEPS = [0, 95, 135, 175, 215, 255]
PALETTE = _BASE + [(_STEPS[i // 36], _STEPS[i // 6 % 6], _STEPS[i % 6]) for i in range(216)] + \
    [(8 + 10 * i,) * 3 for i in range(24)]

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def _eighths(left=0, right=8, top=0, bottom=8):
    return (left, right, top, bottom)


# Each symbol as the rectangles (in eighths of the cell: left, right, top,
# bottom) its foreground covers.
SYMBOLS = {" ": [], "\u2588": [_eighths()], "\u2580": [_eighths(bottom=4)],
           "\u2584": [_eighths(top=4)], "\u258c": [_eighths(right=4)],
           "\u2590": [_eighths(left=4)], "\u2594": [_eighths(bottom=1)],
           "\u2595": [_eighths(left=7)],
           "\u2596": [_eighths(right=4, top=4)], "\u2597": [_eighths(left=4, top=4)],
           "\u2598": [_eighths(right=4, bottom=4)], "\u259d": [_eighths(left=4, bottom=4)],
           "\u259a": [_eighths(right=4, bottom=4), _eighths(left=4, top=4)],
           "\u259e": [_eighths(left=4, bottom=4), _eighths(right=4, top=4)],
           "\u2599": [_eighths(right=4), _eighths(top=4)],
           "\u259b": [_eighths(right=4), _eighths(bottom=4)],
           "\u259c": [_eighths(left=4), _eighths(bottom=4)],
           "\u259f": [_eighths(left=4), _eighths(top=4)]}
for _n in range(1, 8):
    SYMBOLS[chr(0x2581 + _n - 1)] = [_eighths(top=8 - _n)]     # lower n eighths
    SYMBOLS[chr(0x258f - _n + 1)] = [_eighths(right=_n)]       # left n eighths


def _colour(params, i):
    """The colour of an extended SGR colour at params[i] (5;n or 2;r;g;b)
    and how many parameters it took."""
    if i < len(params) and params[i] == 5 and i + 1 < len(params):
        return PALETTE[params[i + 1] % 256], 2
    if i < len(params) and params[i] == 2 and i + 3 < len(params):
        return tuple(params[i + 1:i + 4]), 4
    return None, 0


def parse(text):
    """Rows of cells (char, fg, bg, coloured) from capture-pane -e output;
    `coloured` says the cell's colours were set, not the defaults."""
    rows = []
    fg, bg, reverse, coloured = DEFAULT_FG, DEFAULT_BG, False, False
    for line in text.split("\n"):
        cells = []
        at = 0
        while at < len(line):
            m = _SGR.match(line, at)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg, bg, reverse, coloured = DEFAULT_FG, DEFAULT_BG, False, False
                    elif p == 7:
                        reverse = True
                    elif p == 27:
                        reverse = False
                    elif 30 <= p <= 37 or 90 <= p <= 97:
                        fg, coloured = PALETTE[p - 30 if p < 90 else p - 82], True
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg, coloured = PALETTE[p - 40 if p < 100 else p - 92], True
                    elif p in (38, 48):
                        colour, used = _colour(params, i + 1)
                        if colour:
                            if p == 38:
                                fg = colour
                            else:
                                bg = colour
                            coloured = True
                        i += used
                    elif p == 39:
                        fg = DEFAULT_FG
                    elif p == 49:
                        bg = DEFAULT_BG
                    i += 1
                at = m.end()
                continue
            if line[at] == "\x1b":  # another sequence: skip its introducer
                at += 1
                continue
            f, b = (bg, fg) if reverse else (fg, bg)
            cells.append((line[at], f, b, coloured))
            at += 1
        rows.append(cells)
    return rows


def coloured_rows(rows, share=0.5):
    """How many rows have at least `share` of their cells coloured."""
    return sum(1 for r in rows if r and sum(1 for c in r if c[3]) >= share * len(r))


def picture(rows, width_cells):
    """The cells drawn as (width, height, rgb bytes)."""
    height = len(rows)
    width_px, height_px = width_cells * CELL_W, height * CELL_H
    rgb = bytearray(width_px * height_px * 3)
    for cy, row in enumerate(rows):
        for cx, (ch, fg, bg, _) in enumerate(row[:width_cells]):
            parts = SYMBOLS.get(ch, [])
            for py in range(CELL_H):
                for px in range(CELL_W):
                    ex, ey = px * 8 // CELL_W, py * 8 // CELL_H
                    on = any(l <= ex < r and t <= ey < b for l, r, t, b in parts)
                    if ch not in SYMBOLS and ch.strip():
                        on = (px + py) % 3 == 0  # a letter: a little of the foreground
                    colour = fg if on else bg
                    at = ((cy * CELL_H + py) * width_px + cx * CELL_W + px) * 3
                    rgb[at:at + 3] = bytes(colour)
    return width_px, height_px, bytes(rgb)
