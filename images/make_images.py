#!/usr/bin/env python3
"""Draws the button pictures, pointer images and window pictures as SVG files, and
the pictures the editor window's push buttons carry themselves (images/editor/).

Run by hand after changing the drawings; the generated files are committed and
the build only compiles them in (it needs no Python):

    python3 images/make_images.py

One style for everything: round buttons and ovals with a light metal rim, a
glossy coloured face and a white or yellow symbol; the pressed picture of a
pair is the same button pushed in (darker face, inner shadow, symbol shifted,
no gloss). Text uses DejaVu Sans, which draws the German umlauts.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BUTTONS = os.path.join(HERE, "buttons")
WINDOWS = os.path.join(HERE, "windows")
EDITOR = os.path.join(HERE, "editor")
FONT = "DejaVu Sans"

# Face colours: (light, base, dark).
COLOURS = {
    "blue": ("#9fd0ff", "#2f80d8", "#174a8c"),
    "green": ("#b4ee9c", "#3aa548", "#1b6526"),
    "red": ("#ffb0a4", "#dc4437", "#8a1e15"),
    "orange": ("#ffd79a", "#ef8a1c", "#9c5104"),
    "teal": ("#98ece4", "#1ea39e", "#0c605c"),
    "purple": ("#d8c0f7", "#8a5cc8", "#4f2e80"),
    "grey": ("#eef1f5", "#9aa4b0", "#5b6570"),
    "amber": ("#fff2a8", "#e5b21d", "#946f06"),
    "sky": ("#e4f2ff", "#b9d9f5", "#7ca6cc"),
    "white": ("#ffffff", "#eef3f8", "#a9b6c4"),
}

YELLOW = "#ffd60a"
YELLOW_EDGE = "#7a5800"
INK = "#1f2d3d"


def ascii_name(name):
    for a, b in (("ä", "ae"), ("ö", "oe"), ("ü", "ue"), ("Ä", "Ae"), ("Ö", "Oe"), ("Ü", "Ue"), ("ß", "ss")):
        name = name.replace(a, b)
    return name


def svg(width, height, body, view=None):
    view = view or (width, height)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{width}" height="{height}" viewBox="0 0 {view[0]} {view[1]}">\n{body}</svg>\n'
    )


def write(folder, name, content):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ascii_name(name) + ".svg"), "w", encoding="utf-8") as f:
        f.write(content)


def text(x, y, s, size, fill="#ffffff", weight="bold", anchor="middle", shadow=True, family=FONT, extra=""):
    out = ""
    if shadow:
        out += (f'<text x="{x + 0.7:.1f}" y="{y + 1.1:.1f}" font-family="{family}" font-size="{size}" '
                f'font-weight="{weight}" text-anchor="{anchor}" fill="#000000" fill-opacity="0.45"{extra}>{s}</text>\n')
    out += (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{extra}>{s}</text>\n')
    return out


def shadowed(draw):
    """draw(fg, edge) -> svg; adds a soft dark copy below it."""
    return (f'<g transform="translate(0.7,1.1)" opacity="0.35">{draw("#000000", "#000000")}</g>\n'
            + draw(None, None))


# ---------------------------------------------------------------------------
# Button bodies


def gradients(colour, pressed, rim_id="rim", face_id="face"):
    light, base, dark = COLOURS[colour]
    if pressed:
        rim = (f'<linearGradient id="{rim_id}" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#7d8894"/><stop offset="1" stop-color="#e9edf2"/></linearGradient>')
        face = (f'<radialGradient id="{face_id}" cx="0.5" cy="0.62" r="0.62" fx="0.5" fy="0.75">'
                f'<stop offset="0" stop-color="{base}"/><stop offset="1" stop-color="{dark}"/></radialGradient>')
    else:
        rim = (f'<linearGradient id="{rim_id}" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#8b96a3"/></linearGradient>')
        face = (f'<radialGradient id="{face_id}" cx="0.5" cy="0.4" r="0.65" fx="0.5" fy="0.25">'
                f'<stop offset="0" stop-color="{light}"/><stop offset="0.55" stop-color="{base}"/>'
                f'<stop offset="1" stop-color="{dark}"/></radialGradient>')
    gloss = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#ffffff" stop-opacity="0.75"/>'
             '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>')
    inner = ('<linearGradient id="inner" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#000000" stop-opacity="0.55"/>'
             '<stop offset="0.6" stop-color="#000000" stop-opacity="0"/></linearGradient>')
    return f"<defs>{rim}{face}{gloss}{inner}</defs>\n"


def round_body(colour, pressed):
    """A round button in a 50 x 50 box."""
    out = gradients(colour, pressed)
    if not pressed:
        out += '<circle cx="25" cy="26" r="23.6" fill="#000000" fill-opacity="0.22"/>\n'
    out += '<circle cx="25" cy="25" r="23.4" fill="url(#rim)" stroke="#56616d" stroke-width="1"/>\n'
    out += f'<circle cx="25" cy="25" r="19.2" fill="url(#face)" stroke="{COLOURS[colour][2]}" stroke-width="1"/>\n'
    if pressed:
        out += '<circle cx="25" cy="25" r="17.4" fill="none" stroke="url(#inner)" stroke-width="3.6"/>\n'
    else:
        out += '<ellipse cx="25" cy="15.5" rx="13" ry="7.5" fill="url(#gloss)"/>\n'
    return out


def oval_body(colour, pressed):
    """A large oval button in a 107 x 62 box."""
    out = gradients(colour, pressed)
    if not pressed:
        out += '<ellipse cx="53.5" cy="32" rx="52" ry="29" fill="#000000" fill-opacity="0.22"/>\n'
    out += '<ellipse cx="53.5" cy="31" rx="52" ry="29" fill="url(#rim)" stroke="#56616d" stroke-width="1"/>\n'
    out += (f'<ellipse cx="53.5" cy="31" rx="45.5" ry="23" fill="url(#face)" '
            f'stroke="{COLOURS[colour][2]}" stroke-width="1"/>\n')
    if pressed:
        out += '<ellipse cx="53.5" cy="31" rx="43.6" ry="21.2" fill="none" stroke="url(#inner)" stroke-width="3.6"/>\n'
    else:
        out += '<ellipse cx="53.5" cy="19.5" rx="33" ry="9.5" fill="url(#gloss)"/>\n'
    return out


def press_shift(content, pressed, dx=1.0, dy=1.2):
    if not pressed:
        return content
    return f'<g transform="translate({dx},{dy})" opacity="0.92">{content}</g>\n'


def round_button(colour, symbol, pressed, size=50):
    body = round_body(colour, pressed) + press_shift(symbol, pressed)
    return svg(size, size, body, view=(50, 50))


def oval_button(colour, word, pressed, fill="#ffffff", shadow=True):
    size = min(18.0, 74.0 / (0.66 * max(len(word), 1)))
    label = text(53.5, 31 + size * 0.36, word, f"{size:.1f}", fill=fill, shadow=shadow) if word else ""
    return svg(107, 62, oval_body(colour, pressed) + press_shift(label, pressed))


# ---------------------------------------------------------------------------
# Symbols for the round buttons (50 x 50 coordinates)


def sym_cross():
    def d(fg, edge):
        return (f'<path d="M17.5 17.5 L32.5 32.5 M32.5 17.5 L17.5 32.5" fill="none" '
                f'stroke="{fg or "#ffffff"}" stroke-width="5.5" stroke-linecap="round"/>')
    return shadowed(d)


def sym_check():
    def d(fg, edge):
        return (f'<path d="M15.5 25.5 L22.5 32.5 L35 17.5" fill="none" stroke="{fg or "#ffffff"}" '
                f'stroke-width="5.5" stroke-linecap="round" stroke-linejoin="round"/>')
    return shadowed(d)


def sym_arrow(direction):
    rot = {"up": 0, "down": 180, "left": 270, "right": 90}[direction]
    return (f'<g transform="rotate({rot} 25 25)">'
            '<path d="M25 10.5 L37.5 24 L30.5 24 L30.5 38.5 L19.5 38.5 L19.5 24 L12.5 24 Z" '
            'fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            f'<path d="M25 10.5 L37.5 24 L30.5 24 L30.5 38.5 L19.5 38.5 L19.5 24 L12.5 24 Z" '
            f'fill="{YELLOW}" stroke="{YELLOW_EDGE}" stroke-width="1.4" stroke-linejoin="round"/>'
            '<path d="M25 13.5 L33 22 L28.5 22 L28.5 25" fill="none" stroke="#fff6b0" stroke-width="1.2" '
            'stroke-linecap="round" stroke-linejoin="round"/></g>\n')


def sym_text(s, size, y=None, fill="#ffffff"):
    y = y if y is not None else 25 + size * 0.36
    return text(25, y, s, size, fill=fill)


def sym_info():
    def d(fg, edge):
        c = fg or "#ffffff"
        return (f'<circle cx="25" cy="15.5" r="3.2" fill="{c}"/>'
                f'<path d="M21 21 L27.5 21 L27.5 33 L30 33 L30 36 L20 36 L20 33 L22.5 33 L22.5 24 L21 24 Z" fill="{c}"/>')
    return shadowed(d)


def sym_window(x, y, w, h, front=True):
    title = "#2f80d8" if front else "#7aa7d6"
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1.5" fill="#ffffff" stroke="{INK}" stroke-width="1.2"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="4.5" rx="1.5" fill="{title}" stroke="{INK}" stroke-width="1.2"/>'
            f'<rect x="{x + 2.5}" y="{y + 7}" width="{w * 0.55:.1f}" height="1.6" fill="#9aa4b0"/>'
            f'<rect x="{x + 2.5}" y="{y + 10.5}" width="{w * 0.4:.1f}" height="1.6" fill="#9aa4b0"/>\n')


def sym_one_window():
    return ('<rect x="14.5" y="16" width="22" height="19" fill="#000000" fill-opacity="0.3"/>'
            + sym_window(13.5, 15, 22, 19))


def sym_two_windows():
    return (sym_window(11, 12.5, 19, 16, front=False)
            + '<rect x="21" y="22.5" width="19" height="16" fill="#000000" fill-opacity="0.3"/>'
            + sym_window(20, 21.5, 19, 16))


def sym_globe():
    g = ('<circle cx="25.7" cy="26.1" r="12.5" fill="#000000" fill-opacity="0.3"/>'
         '<circle cx="25" cy="25" r="12.5" fill="#5fb7ff" stroke="#0d3d73" stroke-width="1.2"/>'
         # land
         '<path d="M17 18.5 C19.5 16 23 16.5 23.5 19 C24 21 21.5 21.5 22 24 C22.5 26.5 20 28.5 18.5 27 '
         'C16.5 25.5 15 21 17 18.5 Z" fill="#52b44b"/>'
         '<path d="M27 20 C30 18.5 34 20 35 23.5 C35.5 26.5 33 27 32 30 C31 33 28 34 27.5 31 '
         'C27 28.5 29 27 28 25 C27 23.5 25.5 21.5 27 20 Z" fill="#52b44b"/>'
         # grid
         '<ellipse cx="25" cy="25" rx="5.5" ry="12.5" fill="none" stroke="#ffffff" stroke-width="0.9" stroke-opacity="0.9"/>'
         '<path d="M12.5 25 L37.5 25 M14.2 19 L35.8 19 M14.2 31 L35.8 31 M25 12.5 L25 37.5" fill="none" '
         'stroke="#ffffff" stroke-width="0.9" stroke-opacity="0.9"/>'
         '<ellipse cx="21" cy="19" rx="5" ry="3" fill="#ffffff" fill-opacity="0.35"/>\n')
    return g


def sym_gear():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = 13 if (i % 4) in (0, 1) else 9.8
        pts.append(f"{25 + r * math.cos(a):.2f},{25 + r * math.sin(a):.2f}")
    poly = " ".join(pts)
    return (f'<polygon points="{poly}" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            f'<polygon points="{poly}" fill="#ffffff" stroke="{INK}" stroke-width="1" stroke-linejoin="round"/>'
            f'<circle cx="25" cy="25" r="4.2" fill="{COLOURS["grey"][1]}" stroke="{INK}" stroke-width="1"/>\n')


def sym_power():
    def d(fg, edge):
        c = fg or "#ffffff"
        return (f'<path d="M19 17.5 A10.5 10.5 0 1 0 31 17.5" fill="none" stroke="{c}" stroke-width="4" '
                f'stroke-linecap="round"/><path d="M25 12 L25 25" fill="none" stroke="{c}" stroke-width="4" '
                f'stroke-linecap="round"/>')
    return shadowed(d)


def sym_floppy():
    return ('<rect x="15" y="14.5" width="22" height="22" rx="2" fill="#000000" fill-opacity="0.3"/>'
            '<path d="M14 15.5 Q14 13.5 16 13.5 L32.5 13.5 L36 17 L36 33.5 Q36 35.5 34 35.5 L16 35.5 Q14 35.5 14 33.5 Z" '
            f'fill="#27476e" stroke="{INK}" stroke-width="1"/>'
            '<rect x="18.5" y="13.5" width="12" height="8" fill="#c9d1da" stroke="#56616d" stroke-width="0.8"/>'
            '<rect x="26" y="15" width="3" height="5" fill="#27476e"/>'
            '<rect x="17" y="24.5" width="16" height="11" rx="1" fill="#ffffff"/>'
            '<path d="M19 28 L31 28 M19 31.5 L28 31.5" stroke="#9aa4b0" stroke-width="1.2"/>\n')


def sym_bubble(label, size=11, fill="#174a8c"):
    path = ("M16 13.5 L34 13.5 Q38 13.5 38 17.5 L38 28 Q38 32 34 32 L24 32 L17.5 37.5 L19 32 L16 32 "
            "Q12 32 12 28 L12 17.5 Q12 13.5 16 13.5 Z")
    return (f'<path d="{path}" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            f'<path d="{path}" fill="#ffffff" stroke="{INK}" stroke-width="1.1" stroke-linejoin="round"/>'
            + text(25, 23 + size * 0.36, label, size, fill=fill, shadow=False))


def sym_files():
    sheet = "M{x} {y} L{x2} {y} L{x3} {y3} L{x3} {yb} L{x} {yb} Z"

    def page(x, y, fill):
        return (f'<path d="{sheet.format(x=x, y=y, x2=x + 13, x3=x + 18, y3=y + 5, yb=y + 23)}" '
                f'fill="{fill}" stroke="{INK}" stroke-width="1.1" stroke-linejoin="round"/>'
                f'<path d="M{x + 13} {y} L{x + 13} {y + 5} L{x + 18} {y + 5}" fill="none" stroke="{INK}" stroke-width="1"/>')
    shadow = sheet.format(x=18.3, y=16.6, x2=31.3, x3=36.3, y3=21.6, yb=39.6)
    return (page(12.5, 11.5, "#dfe6ee") + f'<path d="{shadow}" fill="#000000" fill-opacity="0.3"/>'
            + page(17.5, 15.5, "#ffffff") + text(26.5, 33, "*.*", 12, fill="#4f2e80", shadow=False))


def sym_bulb():
    return ('<path d="M25 11 C31.5 11 35 15.5 35 20.5 C35 24.5 32 26.5 30.5 29 L30.5 31 L19.5 31 L19.5 29 '
            'C18 26.5 15 24.5 15 20.5 C15 15.5 18.5 11 25 11 Z" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            '<path d="M25 11 C31.5 11 35 15.5 35 20.5 C35 24.5 32 26.5 30.5 29 L30.5 31 L19.5 31 L19.5 29 '
            'C18 26.5 15 24.5 15 20.5 C15 15.5 18.5 11 25 11 Z" fill="#fff06a" stroke="#7a5800" stroke-width="1.2"/>'
            '<path d="M22 27 L22 22 L25 24.5 L28 22 L28 27" fill="none" stroke="#c58a00" stroke-width="1.2"/>'
            '<ellipse cx="21.5" cy="17" rx="3" ry="2.2" fill="#ffffff" fill-opacity="0.8"/>'
            f'<rect x="19.5" y="31" width="11" height="6.5" rx="1.5" fill="#b8c0ca" stroke="{INK}" stroke-width="1"/>'
            '<path d="M19.5 33.2 L30.5 33.2 M19.5 35.4 L30.5 35.4" stroke="#6b7580" stroke-width="0.8"/>'
            f'<rect x="22.5" y="37.5" width="5" height="2" rx="1" fill="{INK}"/>\n')


def sym_speaker():
    def d(fg, edge):
        c = fg or "#ffffff"
        return (f'<path d="M13 21 L18.5 21 L25.5 14.5 L25.5 35.5 L18.5 29 L13 29 Z" fill="{c}" stroke-linejoin="round"/>'
                f'<path d="M29.5 20 Q32 25 29.5 30 M33 16.5 Q37.5 25 33 33.5" fill="none" stroke="{c}" '
                f'stroke-width="2.6" stroke-linecap="round"/>')
    return shadowed(d)


def sym_cards():
    return ('<g transform="rotate(-12 25 25)"><rect x="12" y="14" width="24" height="16" rx="2" fill="#ffe9a8" '
            f'stroke="{INK}" stroke-width="1"/></g>'
            '<rect x="15" y="20.5" width="24" height="16" rx="2" fill="#000000" fill-opacity="0.3"/>'
            f'<rect x="14" y="19.5" width="24" height="16" rx="2" fill="#ffffff" stroke="{INK}" stroke-width="1"/>'
            '<path d="M14 24 L38 24" stroke="#dc4437" stroke-width="1"/>'
            + text(26, 32.5, "Aa", 8, fill="#174a8c", shadow=False))


def sym_turn():
    """Two yellow arrows turning round each other."""
    def arc(start, end, r=10.5):
        a0, a1 = math.radians(start), math.radians(end)
        x0, y0 = 25 + r * math.cos(a0), 25 + r * math.sin(a0)
        x1, y1 = 25 + r * math.cos(a1), 25 + r * math.sin(a1)
        # arrow head at the end, pointing along the turning direction
        tx, ty = -math.sin(a1), math.cos(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        h = (f"{x1 + tx * 5.5:.2f},{y1 + ty * 5.5:.2f} {x1 + nx * 5:.2f},{y1 + ny * 5:.2f} "
             f"{x1 - nx * 5:.2f},{y1 - ny * 5:.2f}")
        return (f'<path d="M{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f}" fill="none" stroke="{YELLOW_EDGE}" '
                f'stroke-width="5.6" stroke-linecap="round"/>'
                f'<polygon points="{h}" fill="{YELLOW}" stroke="{YELLOW_EDGE}" stroke-width="1.2" stroke-linejoin="round"/>'
                f'<path d="M{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f}" fill="none" stroke="{YELLOW}" '
                f'stroke-width="3.4" stroke-linecap="round"/>')
    return arc(200, 320) + arc(20, 140) + "\n"


def sym_keyboard():
    keys = ""
    for row, (y, n, x0) in enumerate(((21, 6, 14.5), (25, 6, 15.5), (29, 5, 16.5))):
        for i in range(n):
            keys += f'<rect x="{x0 + i * 3.4:.1f}" y="{y}" width="2.6" height="2.6" rx="0.5" fill="#ffffff"/>'
    return ('<rect x="12.5" y="18" width="26" height="17" rx="2.5" fill="#000000" fill-opacity="0.3"/>'
            f'<rect x="11.5" y="17" width="26" height="17" rx="2.5" fill="#3c4a5a" stroke="{INK}" stroke-width="1"/>'
            + keys + '<rect x="18" y="30.2" width="13" height="2" rx="0.5" fill="#ffffff"/>'
            '<circle cx="36" cy="15" r="6" fill="#ffd60a" stroke="#7a5800" stroke-width="1"/>'
            + text(36, 18.6, "?", 10, fill="#4a3500", shadow=False))


def sym_ok_esc():
    return text(25, 27, "OK", 14) + text(25, 37.5, "Esc", 8)


def sym_switch():
    """The knob of the first/last switches: a raised disc with a pointer line."""
    return ('<defs><linearGradient id="knob" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#c9d1da"/></linearGradient></defs>'
            '<circle cx="25.8" cy="26.2" r="11" fill="#000000" fill-opacity="0.3"/>'
            '<circle cx="25" cy="25" r="11" fill="url(#knob)" stroke="#56616d" stroke-width="1"/>'
            '<path d="M25 25 L25 15.5" stroke="#dc4437" stroke-width="3.2" stroke-linecap="round"/>'
            '<circle cx="25" cy="25" r="2.2" fill="#56616d"/>\n')


def sym_jump(to_end):
    """The first/last switches: the yellow arrow of the step buttons against a bar,
    pointing up to the last card (as "Eine Vokabel weiter" does) and down to the first."""
    shape = ('M25 14.5 L36 26 L30 26 L30 37.5 L20 37.5 L20 26 L14 26 Z '
             'M13 9 L37 9 L37 12.5 L13 12.5 Z')
    rot = 0 if to_end else 180
    return (f'<g transform="rotate({rot} 25 25)">'
            f'<path d="{shape}" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            f'<path d="{shape}" fill="{YELLOW}" stroke="{YELLOW_EDGE}" stroke-width="1.4" stroke-linejoin="round"/>'
            '</g>\n')


# ---------------------------------------------------------------------------
# Flags (inside a round button, 32 x 22 at 9,14)

FX, FY, FW, FH = 9, 14, 32, 22


def stripes_h(colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    out, y = "", FY
    for c, w in zip(colours, weights):
        h = FH * w / total
        out += f'<rect x="{FX}" y="{y:.2f}" width="{FW}" height="{h + 0.05:.2f}" fill="{c}"/>'
        y += h
    return out


def stripes_v(colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    out, x = "", FX
    for c, w in zip(colours, weights):
        wd = FW * w / total
        out += f'<rect x="{x:.2f}" y="{FY}" width="{wd + 0.05:.2f}" height="{FH}" fill="{c}"/>'
        x += wd
    return out


def nordic(field, cross, inner=None):
    out = f'<rect x="{FX}" y="{FY}" width="{FW}" height="{FH}" fill="{field}"/>'
    cx = FX + FW * 12 / 32  # the cross sits towards the hoist
    out += f'<rect x="{cx - 3:.2f}" y="{FY}" width="6" height="{FH}" fill="{cross}"/>'
    out += f'<rect x="{FX}" y="{FY + FH / 2 - 3:.2f}" width="{FW}" height="6" fill="{cross}"/>'
    if inner:
        out += f'<rect x="{cx - 1.5:.2f}" y="{FY}" width="3" height="{FH}" fill="{inner}"/>'
        out += f'<rect x="{FX}" y="{FY + FH / 2 - 1.5:.2f}" width="{FW}" height="3" fill="{inner}"/>'
    return out


def union_jack():
    x0, y0, x1, y1 = FX, FY, FX + FW, FY + FH

    def band(d, colour, ax, ay, bx, by):
        # A diagonal band from corner a to corner b, kept inside the flag.
        sx = 1 if bx > ax else -1
        sy = 1 if by > ay else -1
        pts = [(ax, ay), (ax + sx * d, ay), (bx, by - sy * d), (bx, by), (bx - sx * d, by), (ax, ay + sy * d)]
        return '<polygon points="' + " ".join(f"{px:.2f},{py:.2f}" for px, py in pts) + f'" fill="{colour}"/>'

    out = f'<rect x="{x0}" y="{y0}" width="{FW}" height="{FH}" fill="#012169"/>'
    out += band(4.2, "#ffffff", x0, y0, x1, y1) + band(4.2, "#ffffff", x1, y0, x0, y1)
    out += band(1.6, "#c8102e", x0, y0, x1, y1) + band(1.6, "#c8102e", x1, y0, x0, y1)
    cx, cy = x0 + FW / 2, y0 + FH / 2
    out += f'<rect x="{cx - 3.6:.2f}" y="{y0}" width="7.2" height="{FH}" fill="#ffffff"/>'
    out += f'<rect x="{x0}" y="{cy - 3.6:.2f}" width="{FW}" height="7.2" fill="#ffffff"/>'
    out += f'<rect x="{cx - 2.2:.2f}" y="{y0}" width="4.4" height="{FH}" fill="#c8102e"/>'
    out += f'<rect x="{x0}" y="{cy - 2.2:.2f}" width="{FW}" height="4.4" fill="#c8102e"/>'
    return out


def portugal():
    out = stripes_v(["#046a38", "#da291c"], [2, 3])
    cx, cy = FX + FW * 2 / 5, FY + FH / 2
    out += f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="5.2" fill="none" stroke="#ffe900" stroke-width="1.6"/>'
    out += (f'<path d="M{cx - 2.3:.2f} {cy - 2.8:.2f} L{cx + 2.3:.2f} {cy - 2.8:.2f} L{cx + 2.3:.2f} {cy + 0.8:.2f} '
            f'Q{cx:.2f} {cy + 3.6:.2f} {cx - 2.3:.2f} {cy + 0.8:.2f} Z" fill="#ffffff" stroke="#da291c" stroke-width="1"/>')
    return out


def spain():
    out = stripes_h(["#aa151b", "#f1bf00", "#aa151b"], [1, 2, 1])
    # a small emblem towards the hoist
    x, y = FX + 9, FY + FH / 2
    out += f'<rect x="{x - 2.4:.2f}" y="{y - 3:.2f}" width="4.8" height="6" rx="1.4" fill="#aa151b" stroke="#7a5800" stroke-width="0.6"/>'
    return out


FLAGS = {
    "Deutsch": lambda: stripes_h(["#000000", "#dd0000", "#ffce00"]),
    "Englisch": union_jack,
    "Französisch": lambda: stripes_v(["#0055a4", "#ffffff", "#ef4135"]),
    "Italienisch": lambda: stripes_v(["#009246", "#ffffff", "#ce2b37"]),
    "Spanisch": spain,
    "NL": lambda: stripes_h(["#ae1c28", "#ffffff", "#21468b"]),
    "Portugiesisch": portugal,
    "Schwedisch": lambda: nordic("#006aa7", "#fecc00"),
    "Dänisch": lambda: nordic("#c8102e", "#ffffff"),
}


def flag_button(flag, pressed):
    body = round_body("sky", pressed)
    art = (f'<rect x="{FX + 0.8}" y="{FY + 1.2}" width="{FW}" height="{FH}" fill="#000000" fill-opacity="0.3"/>'
           + FLAGS[flag]()
           + f'<rect x="{FX}" y="{FY}" width="{FW}" height="{FH}" fill="none" stroke="{INK}" stroke-width="1"/>')
    if pressed:
        art += f'<rect x="{FX}" y="{FY}" width="{FW}" height="{FH}" fill="#000000" fill-opacity="0.22"/>'
    else:
        art += (f'<rect x="{FX + 1}" y="{FY + 1}" width="{FW - 2}" height="{FH / 2 - 1:.1f}" '
                'fill="#ffffff" fill-opacity="0.18"/>')
    return svg(50, 50, body + press_shift(art + "\n", pressed))


# ---------------------------------------------------------------------------
# Pointer images (32 x 32)

SKIN = "#ffe4c4"
SKIN_EDGE = "#3b2414"


def hand_parts(kind):
    """Rounded rectangles (x, y, w, h, r, rotation about its centre) of a right hand, fingertip up."""
    if kind == "point":
        return [
            (10, 1, 5.2, 17, 2.6, 0),      # index finger, straight
            (14.6, 11, 5, 9.5, 2.5, 0),     # middle, folded
            (19, 12.5, 4.6, 8.5, 2.3, 0),   # ring, folded
            (23, 14, 4.2, 7.5, 2.1, 0),     # little, folded
            (4.5, 14.5, 5, 10, 2.5, -38),   # thumb
            (8, 15.5, 19.2, 11.5, 4, 0),    # palm
        ]
    if kind == "press":
        return [
            (10, 5, 5.2, 13, 2.6, 0),       # index finger, pushing down
            (14.6, 11, 5, 9.5, 2.5, 0),
            (19, 12.5, 4.6, 8.5, 2.3, 0),
            (23, 14, 4.2, 7.5, 2.1, 0),
            (4.5, 14.5, 5, 10, 2.5, -38),
            (8, 15.5, 19.2, 11.5, 4, 0),
        ]
    if kind == "open":
        return [
            (8.5, 3.5, 4.6, 14, 2.3, -8),
            (13.2, 1.5, 4.8, 15, 2.4, 0),
            (18, 2.5, 4.6, 14, 2.3, 6),
            (22.3, 6, 4.2, 12, 2.1, 14),
            (3, 14, 4.8, 11, 2.4, -40),
            (7.5, 13.5, 19, 13, 4.5, 0),
        ]
    if kind == "grip":
        return [
            (8.5, 10, 5, 8, 2.5, 0),
            (13.3, 9, 5, 8.5, 2.5, 0),
            (18.1, 9.5, 5, 8, 2.5, 0),
            (22.6, 11, 4.4, 7.5, 2.2, 0),
            (5, 15.5, 11, 5, 2.5, -10),
            (7.5, 13.5, 19.5, 13, 4.5, 0),
        ]
    raise ValueError(kind)


def rrect(x, y, w, h, r, rot, **attrs):
    a = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    t = f' transform="rotate({rot} {x + w / 2:.2f} {y + h / 2:.2f})"' if rot else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}"{t} {a}/>'


def hand(kind, fill=SKIN, edge=SKIN_EDGE, cuff="#2f80d8", transform=""):
    parts = hand_parts(kind)
    # Outline first (thick stroke), then the fills over it: one clean silhouette.
    out = "".join(rrect(*p, fill=edge, stroke=edge, stroke_width="2.4", stroke_linejoin="round") for p in parts)
    out += rrect(10, 25.5, 15, 5.5, 1, 0, fill=edge, stroke=edge, stroke_width="2.4")
    out += "".join(rrect(*p, fill=fill) for p in parts)
    if cuff:
        out += rrect(10, 25.5, 15, 5.5, 1, 0, fill=cuff)
    else:
        out += rrect(10, 25.5, 15, 5.5, 1, 0, fill=fill)
    # knuckle lines between the folded fingers
    if kind in ("point", "press"):
        out += (f'<path d="M19.3 14.5 L19.3 19 M23.2 16 L23.2 20.2" stroke="{edge}" stroke-width="0.8" '
                'stroke-linecap="round"/>')
    if kind == "grip":
        out += (f'<path d="M13.4 11.5 L13.4 16.5 M18.2 11.5 L18.2 16.5 M22.7 12.5 L22.7 17" stroke="{edge}" '
                'stroke-width="0.8" stroke-linecap="round"/>')
    if transform:
        out = f'<g transform="{transform}">{out}</g>'
    return out + "\n"


def pointer_images():
    p = {}
    p["Hand0"] = (hand("open")
                  + '<circle cx="16" cy="16" r="13" fill="none" stroke="#e0201a" stroke-width="3"/>'
                  '<path d="M6.8 6.8 L25.2 25.2" stroke="#e0201a" stroke-width="3" stroke-linecap="round"/>\n')
    p["Hand1"] = hand("point")
    p["Hand2"] = hand("point", transform="rotate(-28 16 18) translate(0.5,0.5)")
    p["Hand3"] = (hand("press", transform="rotate(-28 16 18) translate(0.5,0.5)")
                  + '<path d="M1.5 9 Q3 6.5 5.5 6 M3 12 Q1.5 11 1 9.5" fill="none" stroke="#e0201a" '
                  'stroke-width="1.3" stroke-linecap="round"/>\n')
    p["Hand4"] = hand("point", fill="#ffffff", edge="#1f2d3d", cuff="#e5b21d")
    p["Hand_zeigt"] = hand("point", fill="#ffffff", edge="#000000", cuff=None)
    p["Hand_greift"] = hand("grip", fill="#ffffff", edge="#000000", cuff=None)
    return p


def rotate_point(x, y, deg, cx, cy, tx=0.0, ty=0.0):
    x, y = x + tx, y + ty
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


# ---------------------------------------------------------------------------
# Other single pictures


def traffic_light(lit):
    lamps = [("rot", "#ff3b2f", "#5c1f1b"), ("gelb", "#ffcc00", "#5e4c12"), ("grün", "#34c759", "#1d4a27")]
    out = ('<defs><linearGradient id="box" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5b6570"/>'
           '<stop offset="0.5" stop-color="#2b3138"/><stop offset="1" stop-color="#1a1e22"/></linearGradient>'
           '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
           '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>\n')
    out += '<rect x="15.5" y="2.5" width="20" height="46" rx="6" fill="#000000" fill-opacity="0.25"/>'
    out += '<rect x="14.5" y="1.5" width="20" height="46" rx="6" fill="url(#box)" stroke="#111417" stroke-width="1"/>'
    for i, (name, on, off) in enumerate(lamps):
        cy = 10.5 + i * 14
        if name == lit:
            out += f'<circle cx="24.5" cy="{cy}" r="6.8" fill="{on}" fill-opacity="0.35"/>'
            out += f'<circle cx="24.5" cy="{cy}" r="5.3" fill="{on}" stroke="#111417" stroke-width="0.8"/>'
            out += f'<circle cx="23" cy="{cy - 1.8}" r="2.2" fill="url(#glow)"/>'
        else:
            out += f'<circle cx="24.5" cy="{cy}" r="5.3" fill="{off}" stroke="#111417" stroke-width="0.8"/>'
            out += f'<circle cx="23" cy="{cy - 1.8}" r="1.6" fill="#ffffff" fill-opacity="0.15"/>'
    return svg(50, 50, out + "\n")


def pencil(transform):
    return (f'<g transform="{transform}">'
            '<rect x="0" y="-3.5" width="28" height="7" fill="#000000" fill-opacity="0.25" transform="translate(0.6,1)"/>'
            '<polygon points="28,-3.5 37,0 28,3.5" fill="#f2d3a0" stroke="#6b4a1c" stroke-width="0.8" stroke-linejoin="round"/>'
            '<polygon points="34,-1.2 37,0 34,1.2" fill="#2b3138"/>'
            '<rect x="4" y="-3.5" width="24" height="7" fill="#f5c518" stroke="#8a6a00" stroke-width="0.8"/>'
            '<rect x="4" y="-3.5" width="24" height="2.3" fill="#ffe36b"/>'
            '<rect x="1.5" y="-3.5" width="3" height="7" fill="#b8c0ca" stroke="#56616d" stroke-width="0.6"/>'
            '<rect x="-2.5" y="-3.5" width="4.5" height="7" rx="1.6" fill="#f08ca0" stroke="#8a3a4a" stroke-width="0.6"/>'
            '</g>')


def pen_pictures():
    writing = ('<path d="M4 31 Q9 25 13 30 T22 30 T31 29" fill="none" stroke="#2f80d8" stroke-width="1.8" '
               'stroke-linecap="round"/>' + pencil("translate(49,3) rotate(135)"))
    resting = ('<rect x="3" y="27.5" width="48" height="2" rx="1" fill="#9aa4b0"/>'
               + pencil("translate(8,22.5)"))
    return svg(54, 36, writing + "\n"), svg(54, 36, resting + "\n")


def dots(growing):
    out = ""
    sizes = [2.6, 3.6, 4.6, 5.6, 6.6]
    if not growing:
        sizes = list(reversed(sizes))
    x = 4
    for i, r in enumerate(sizes):
        cx = x + r
        out += f'<circle cx="{cx + 0.6:.1f}" cy="16.5" r="{r}" fill="#000000" fill-opacity="0.2"/>'
        out += f'<circle cx="{cx:.1f}" cy="15.5" r="{r}" fill="#2f80d8" stroke="#174a8c" stroke-width="0.8"/>'
        out += f'<circle cx="{cx - r * 0.3:.1f}" cy="{15.5 - r * 0.35:.1f}" r="{r * 0.35:.1f}" fill="#ffffff" fill-opacity="0.6"/>'
        x = cx + r + 2.5
    return svg(67, 31, out + "\n")


def letter_tile(ch):
    body = ('<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9fd0ff"/>'
            '<stop offset="0.5" stop-color="#2f80d8"/><stop offset="1" stop-color="#174a8c"/></linearGradient></defs>'
            '<rect x="2" y="2.5" width="29.5" height="29.5" rx="6" fill="#000000" fill-opacity="0.22"/>'
            '<rect x="1.5" y="1.5" width="29" height="29" rx="6" fill="url(#t)" stroke="#174a8c" stroke-width="1"/>'
            '<rect x="4" y="3.5" width="24" height="10" rx="4" fill="#ffffff" fill-opacity="0.25"/>\n'
            + text(16, 23.5, ch, 19))
    return svg(33, 33, body)


def field_arrow(on):
    fill, edge = ("#e0302a", "#7a1510") if on else ("#d3d8de", "#8b96a3")
    pts = "3,10 15,10 15,3.5 27.5,15.5 15,27.5 15,21 3,21"
    out = f'<polygon points="{pts}" fill="#000000" fill-opacity="0.22" transform="translate(0.7,1.1)"/>'
    out += f'<polygon points="{pts}" fill="{fill}" stroke="{edge}" stroke-width="1.2" stroke-linejoin="round"/>'
    if on:
        out += '<path d="M5 12 L16.5 12 L16.5 7.5" fill="none" stroke="#ff9d90" stroke-width="1.2" stroke-linecap="round"/>'
    return svg(30, 31, out + "\n")


def header_strip(pressed):
    light, base, dark = COLOURS["blue"]
    if pressed:
        grad = (f'<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{dark}"/>'
                f'<stop offset="1" stop-color="{base}"/></linearGradient>')
    else:
        grad = (f'<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>'
                f'<stop offset="0.45" stop-color="{base}"/><stop offset="1" stop-color="{dark}"/></linearGradient>')
    out = ('<defs>' + grad + '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/>'
           '</linearGradient><linearGradient id="inner" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#000000" stop-opacity="0.5"/><stop offset="1" stop-color="#000000" stop-opacity="0"/>'
           '</linearGradient></defs>\n')
    out += '<rect x="0.5" y="0.5" width="539" height="32" rx="16" fill="#c9d1da" stroke="#56616d" stroke-width="1"/>'
    out += f'<rect x="3" y="3" width="534" height="27" rx="13.5" fill="url(#bar)" stroke="{dark}" stroke-width="0.8"/>'
    if pressed:
        out += '<rect x="4" y="4" width="532" height="8" rx="4" fill="url(#inner)"/>'
    else:
        out += '<rect x="10" y="4" width="520" height="11" rx="5.5" fill="url(#gloss)"/>'
    # card symbols at both ends
    for x in (12, 506):
        out += (f'<rect x="{x + (1 if pressed else 0)}" y="{9 + (1 if pressed else 0)}" width="22" height="15" rx="2" '
                f'fill="#ffffff" fill-opacity="0.9" stroke="{dark}" stroke-width="0.8"/>'
                f'<path d="M{x + 4 + (1 if pressed else 0)} {14.5 + (1 if pressed else 0)} l14 0 m-14 4 l9 0" '
                'stroke="#2f80d8" stroke-width="1.4"/>')
    return svg(540, 33, out + "\n")


# ---------------------------------------------------------------------------
# Window pictures


def web_header():
    body = ('<defs><linearGradient id="fade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2f80d8"/>'
            '<stop offset="0.55" stop-color="#5aa2e6"/><stop offset="1" stop-color="#e0e0e0"/></linearGradient>'
            '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>\n'
            '<rect x="0" y="0" width="272" height="79" fill="url(#fade)"/>'
            '<rect x="0" y="0" width="272" height="20" fill="url(#gloss)"/>'
            '<g transform="translate(-5,-6) scale(1.05)">' + sym_globe() + '</g>'
            + text(48, 31, "Webseiten", 24, anchor="start")
            + '<path d="M212 14 l8 0 m-4 -4 l4 4 -4 4" fill="none" stroke="#ffd60a" stroke-width="2.2" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M226 14 l8 0 m-4 -4 l4 4 -4 4" fill="none" stroke="#ffd60a" stroke-width="2.2" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>'
            '<path d="M240 14 l8 0 m-4 -4 l4 4 -4 4" fill="none" stroke="#ffd60a" stroke-width="2.2" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="0.45"/>\n')
    return svg(272, 79, body)


def web_picture():
    """An open dictionary with speech bubbles in three languages."""
    body = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#dff0ff"/>'
            '<stop offset="1" stop-color="#ffffff"/></linearGradient></defs>\n'
            '<rect x="0.5" y="0.5" width="152" height="208" rx="8" fill="url(#sky)" stroke="#7ca6cc" stroke-width="1"/>\n')

    def bubble(x, y, w, word, colour, tail_left=True):
        tail = (f"L{x + 14} {y + 22} L{x + 10} {y + 30} L{x + 22} {y + 22}" if tail_left
                else f"L{x + w - 22} {y + 22} L{x + w - 10} {y + 30} L{x + w - 14} {y + 22}")
        return (f'<path d="M{x + 6} {y} L{x + w - 6} {y} Q{x + w} {y} {x + w} {y + 6} L{x + w} {y + 16} '
                f'Q{x + w} {y + 22} {x + w - 6} {y + 22} {tail} L{x + 6} {y + 22} Q{x} {y + 22} {x} {y + 16} '
                f'L{x} {y + 6} Q{x} {y} {x + 6} {y} Z" fill="#ffffff" stroke="{colour}" stroke-width="1.6" '
                'stroke-linejoin="round"/>' + text(x + w / 2, y + 15.5, word, 11, fill=colour, shadow=False))

    body += bubble(10, 12, 62, "Hallo!", "#dc4437")
    body += bubble(80, 30, 62, "Hello!", "#174a8c", tail_left=False)
    body += bubble(14, 62, 70, "Bonjour!", "#1b6526")
    body += bubble(72, 92, 66, "¡Hola!", "#9c5104", tail_left=False)
    # the open book
    body += ('<path d="M14 150 Q45 138 76 150 L76 196 Q45 184 14 196 Z" fill="#000000" fill-opacity="0.2" transform="translate(1.5,2)"/>'
             '<path d="M76 150 Q107 138 138 150 L138 196 Q107 184 76 196 Z" fill="#000000" fill-opacity="0.2" transform="translate(1.5,2)"/>'
             '<path d="M10 146 Q43 134 76 148 L76 198 Q43 184 10 196 Z" fill="#2f80d8" stroke="#174a8c" stroke-width="1.2"/>'
             '<path d="M142 146 Q109 134 76 148 L76 198 Q109 184 142 196 Z" fill="#2f80d8" stroke="#174a8c" stroke-width="1.2"/>'
             '<path d="M14 144 Q45 133 76 146 L76 192 Q45 180 14 190 Z" fill="#ffffff" stroke="#56616d" stroke-width="1"/>'
             '<path d="M138 144 Q107 133 76 146 L76 192 Q107 180 138 190 Z" fill="#fffdf5" stroke="#56616d" stroke-width="1"/>')
    for i in range(5):
        y = 152 + i * 7
        body += f'<path d="M22 {y} Q45 {y - 7} 70 {y + 2}" fill="none" stroke="#9aa4b0" stroke-width="1.2"/>'
        body += f'<path d="M82 {y + 2} Q107 {y - 7} 130 {y}" fill="none" stroke="#9aa4b0" stroke-width="1.2"/>'
    body += text(44, 160, "A", 13, fill="#dc4437", shadow=False) + text(108, 160, "Z", 13, fill="#dc4437", shadow=False)
    body += '<path d="M76 146 L76 196" stroke="#56616d" stroke-width="1.2"/>\n'
    return svg(153, 209, body)


def exit_door():
    """A child opening a door to the light outside (138 x 184)."""
    body = ('<defs><linearGradient id="light" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#fff7c2"/>'
            '<stop offset="1" stop-color="#ffd65a"/></linearGradient>'
            '<linearGradient id="door" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#c0783a"/>'
            '<stop offset="1" stop-color="#8a4f1e"/></linearGradient></defs>\n')
    # wall and door frame
    body += '<rect x="28" y="14" width="86" height="164" fill="#6b4a2a"/>'
    body += '<rect x="34" y="20" width="74" height="158" fill="url(#light)"/>'
    # outside: sun, meadow, tree
    body += '<circle cx="88" cy="46" r="11" fill="#ffb300"/>'
    body += '<path d="M34 140 Q70 126 108 136 L108 178 L34 178 Z" fill="#7cc96b"/>'
    body += '<rect x="90" y="104" width="5" height="30" fill="#8a5a2b"/><circle cx="92.5" cy="98" r="13" fill="#3aa548"/>'
    # the door swinging open (towards the viewer, hinge on the right)
    body += ('<path d="M108 20 L132 8 L132 184 L108 178 Z" fill="url(#door)" stroke="#5a3214" stroke-width="1.2" '
             'stroke-linejoin="round"/>'
             '<path d="M112 30 L128 23 L128 80 L112 84 Z M112 100 L128 98 L128 165 L112 166 Z" fill="none" '
             'stroke="#5a3214" stroke-width="1" opacity="0.7"/>'
             '<circle cx="113.5" cy="94" r="2.8" fill="#ffd60a" stroke="#7a5800" stroke-width="0.8"/>')
    # the child, seen from the side, reaching for the handle
    body += ('<ellipse cx="70" cy="178" rx="24" ry="4" fill="#000000" fill-opacity="0.2"/>'
             # legs
             '<path d="M62 150 L58 176 M72 150 L76 176" stroke="#1f4e8c" stroke-width="7" stroke-linecap="round"/>'
             '<path d="M54 177 L62 177 M73 177 L82 177" stroke="#3b2414" stroke-width="4.5" stroke-linecap="round"/>'
             # body
             '<path d="M56 112 Q67 104 78 112 L80 154 L54 154 Z" fill="#dc4437" stroke="#8a1e15" stroke-width="1.2" stroke-linejoin="round"/>'
             # arm to the handle
             '<path d="M74 118 Q92 106 110 95" fill="none" stroke="#8a1e15" stroke-width="8" stroke-linecap="round"/>'
             '<path d="M74 118 Q92 106 110 95" fill="none" stroke="#dc4437" stroke-width="5.8" stroke-linecap="round"/>'
             '<circle cx="111" cy="94.5" r="3.6" fill="#ffd9b3" stroke="#3b2414" stroke-width="0.9"/>'
             # other arm
             '<path d="M59 118 Q52 132 56 144" fill="none" stroke="#8a1e15" stroke-width="8" stroke-linecap="round"/>'
             '<path d="M59 118 Q52 132 56 144" fill="none" stroke="#dc4437" stroke-width="5.8" stroke-linecap="round"/>'
             '<circle cx="56.5" cy="146" r="3.6" fill="#ffd9b3" stroke="#3b2414" stroke-width="0.9"/>'
             # head with hair
             '<circle cx="67" cy="94" r="13" fill="#ffd9b3" stroke="#3b2414" stroke-width="1.2"/>'
             '<path d="M54.5 92 Q56 78 69 79 Q81 80 80.5 91 Q74 85 64 88 Q58 89 54.5 92 Z" fill="#8a4f1e" stroke="#3b2414" stroke-width="1"/>'
             '<circle cx="73" cy="95" r="1.6" fill="#1f2d3d"/>'
             '<path d="M69.5 100.5 Q72.5 103.5 76 101" fill="none" stroke="#8a1e15" stroke-width="1.3" stroke-linecap="round"/>'
             '<circle cx="76.5" cy="98.5" r="2.2" fill="#ff9d90" fill-opacity="0.6"/>'
             '<path d="M52 85 Q48 88 50 94" fill="none" stroke="#8a4f1e" stroke-width="3.5" stroke-linecap="round"/>\n')
    return svg(138, 184, body)


def exit_question():
    """The lettering that asks whether to leave (221 x 96)."""
    body = ('<path d="M10 6 L211 6 Q217 6 217 12 L217 66 Q217 72 211 72 L52 72 L36 90 L38 72 L10 72 '
            'Q4 72 4 66 L4 12 Q4 6 10 6 Z" fill="#000000" fill-opacity="0.2" transform="translate(1.2,1.8)"/>'
            '<path d="M10 6 L211 6 Q217 6 217 12 L217 66 Q217 72 211 72 L52 72 L36 90 L38 72 L10 72 '
            'Q4 72 4 66 L4 12 Q4 6 10 6 Z" fill="#ffffff" stroke="#2f80d8" stroke-width="2" stroke-linejoin="round"/>\n')
    body += text(110.5, 33, "Programm", 22, fill="#174a8c", shadow=False)
    body += text(110.5, 61, "verlassen?", 22, fill="#dc4437", shadow=False)
    return svg(221, 96, body)


# ---------------------------------------------------------------------------
# Pictures of the editor window. The push buttons carry these themselves; each
# is the button's size less 4 px of frame on every side (15 twips per pixel).


# The top face of the key caps; every picture that draws keys defines it once.
KEY_GRADIENT = ('<linearGradient id="key" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dde3ea"/></linearGradient>')
KEY_DEFS = f"<defs>{KEY_GRADIENT}</defs>\n"


def plate(w, h, colour, shape=None, gloss=None):
    """A glossy face filling a push button's picture; shape is a path, else a rounded rectangle."""
    light, base, dark = COLOURS[colour]
    shape = shape or (f"M5 0.5 L{w - 5} 0.5 Q{w - 0.5} 0.5 {w - 0.5} 5 L{w - 0.5} {h - 5} "
                      f"Q{w - 0.5} {h - 0.5} {w - 5} {h - 0.5} L5 {h - 0.5} Q0.5 {h - 0.5} 0.5 {h - 5} "
                      "L0.5 5 Q0.5 0.5 5 0.5 Z")
    gloss = gloss or (3, 2, w - 6, min(h * 0.4, 16))
    gx, gy, gw, gh = gloss
    return ('<defs><linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{base}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>'
            '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
            + KEY_GRADIENT + '</defs>\n'
            f'<path d="{shape}" fill="url(#plate)" stroke="{dark}" stroke-width="1" stroke-linejoin="round"/>'
            f'<rect x="{gx}" y="{gy}" width="{gw}" height="{gh:.1f}" rx="{min(gh / 2, 5):.1f}" fill="url(#gloss)"/>\n')


def worded_plate(w, h, colour, art, word, size, baseline, gloss_height):
    """A plate with its drawing above and its word below."""
    return svg(w, h, plate(w, h, colour, gloss=(3, 2, w - 6, gloss_height)) + art
               + text(w / 2, baseline, word, size))


def keycap(x, y, w, h, label="", size=10, weight="normal"):
    """A key seen from the front: its side below, the top face above (needs the "key" gradient)."""
    out = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2.5" fill="#aab4bf" stroke="#56616d" stroke-width="0.8"/>'
           f'<rect x="{x + 1.2}" y="{y + 0.8}" width="{w - 2.4}" height="{h - 3.6}" rx="1.8" fill="url(#key)"/>')
    if label:
        out += text(x + w / 2, y + (h - 2.8) / 2 + size * 0.36 + 0.4, label, size, fill=INK, weight=weight, shadow=False)
    return out + "\n"


def return_arrow(x, y, w, h, colour=INK):
    """The bent arrow of the Enter key inside the box x, y, w, h: down, then left."""
    head = min(h * 0.55, 6.5)
    return (f'<path d="M{x + w:.1f} {y:.1f} L{x + w:.1f} {y + h - head / 2:.1f} L{x + head * 0.8:.1f} {y + h - head / 2:.1f}" '
            f'fill="none" stroke="{colour}" stroke-width="1.7" stroke-linejoin="round"/>'
            f'<polygon points="{x:.1f},{y + h - head / 2:.1f} {x + head:.1f},{y + h - head:.1f} {x + head:.1f},{y + h:.1f}" '
            f'fill="{colour}"/>')


def enter_key(x, y, w, h, step):
    """The tall German Enter key: wide upper row, narrower lower row set in by step."""
    mid = y + h * 0.5
    outline = (f"M{x + 2} {y} L{x + w - 2} {y} Q{x + w} {y} {x + w} {y + 2} L{x + w} {y + h - 2} "
               f"Q{x + w} {y + h} {x + w - 2} {y + h} L{x + step + 2} {y + h} Q{x + step} {y + h} {x + step} {y + h - 2} "
               f"L{x + step} {mid} L{x + 2} {mid} Q{x} {mid} {x} {mid - 2} L{x} {y + 2} Q{x} {y} {x + 2} {y} Z")
    t = 1.2
    top = (f"M{x + t + 1.5} {y + 0.8} L{x + w - t - 1.5} {y + 0.8} Q{x + w - t} {y + 0.8} {x + w - t} {y + 2.3} "
           f"L{x + w - t} {y + h - 4.5} Q{x + w - t} {y + h - 2.8} {x + w - t - 1.5} {y + h - 2.8} "
           f"L{x + step + t + 1.5} {y + h - 2.8} Q{x + step + t} {y + h - 2.8} {x + step + t} {y + h - 4.5} "
           f"L{x + step + t} {mid - 2.8} L{x + t + 1.5} {mid - 2.8} Q{x + t} {mid - 2.8} {x + t} {mid - 4.3} "
           f"L{x + t} {y + 2.3} Q{x + t} {y + 0.8} {x + t + 1.5} {y + 0.8} Z")
    return (f'<path d="{outline}" fill="#aab4bf" stroke="#56616d" stroke-width="0.8" stroke-linejoin="round"/>'
            f'<path d="{top}" fill="url(#key)"/>'
            + return_arrow(x + step + 2.5, y + 4, w - step - 7, h * 0.55) + "\n")


def yellow(d):
    """A yellow symbol with the dark edge and soft shadow of the round buttons' arrows."""
    return (f'<path d="{d}" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
            f'<path d="{d}" fill="{YELLOW}" stroke="{YELLOW_EDGE}" stroke-width="1.2" stroke-linejoin="round"/>')


def jump_symbol(x, cy, to_end):
    """|<< for the first card, >>| for the last: bar and two triangles, 25 x 17."""
    h = 8.5
    if to_end:
        d = (f"M{x} {cy - h} L{x + 10} {cy} L{x} {cy + h} Z M{x + 9} {cy - h} L{x + 19} {cy} L{x + 9} {cy + h} Z "
             f"M{x + 20.5} {cy - h} L{x + 24.5} {cy - h} L{x + 24.5} {cy + h} L{x + 20.5} {cy + h} Z")
    else:
        d = (f"M{x} {cy - h} L{x + 4} {cy - h} L{x + 4} {cy + h} L{x} {cy + h} Z "
             f"M{x + 15.5} {cy - h} L{x + 5.5} {cy} L{x + 15.5} {cy + h} Z M{x + 24.5} {cy - h} L{x + 14.5} {cy} L{x + 24.5} {cy + h} Z")
    return yellow(d) + "\n"


def jump_picture(to_end):
    w, h = 89, 30
    body = plate(w, h, "blue")
    if to_end:
        body += text(32, 19.6, "Ende", 13) + jump_symbol(58, 15, True)
    else:
        body += jump_symbol(6, 15, False) + text(60, 19.6, "Anfang", 13)
    return svg(w, h, body)


def step_picture(forward):
    """The plate itself is the arrow of one step; the keys that do the same sit on it."""
    w, h, tip = 89, 33, 11
    if forward:
        shape = (f"M5 0.5 L{w - tip - 1} 0.5 L{w - 1} {h / 2} L{w - tip - 1} {h - 0.5} L5 {h - 0.5} "
                 f"Q0.5 {h - 0.5} 0.5 {h - 5} L0.5 5 Q0.5 0.5 5 0.5 Z")
        gloss = (3, 2, w - tip - 6, 12)
        keys = [("Shift", 29), ("Enter", 33)]
        x = 3
    else:
        shape = (f"M1 {h / 2} L{tip + 1} 0.5 L{w - 5} 0.5 Q{w - 0.5} 0.5 {w - 0.5} 5 L{w - 0.5} {h - 5} "
                 f"Q{w - 0.5} {h - 0.5} {w - 5} {h - 0.5} L{tip + 1} {h - 0.5} Z")
        gloss = (tip + 2, 2, w - tip - 5, 12)
        keys = [("Alt", 21), ("Enter", 33)]
        x = tip + 4.5
    body = plate(w, h, "teal", shape, gloss)
    (k1, w1), (k2, w2) = keys
    body += keycap(x, 6.5, w1, 20, k1, 11)
    body += text(x + w1 + 4.5, 20.5, "+", 12)
    body += keycap(x + w1 + 9, 6.5, w2, 20, k2, 11)
    return svg(w, h, body)


def new_set_picture():
    """A fresh stack of blank cards with a star: begin a new card set."""
    body = ('<g transform="rotate(-10 34 30)"><rect x="16" y="12" width="36" height="26" rx="2.5" fill="#dfe6ee" '
            f'stroke="{INK}" stroke-width="1"/></g>'
            '<g transform="rotate(-4 36 30)"><rect x="18" y="15" width="36" height="26" rx="2.5" fill="#eef3f8" '
            f'stroke="{INK}" stroke-width="1"/></g>'
            '<rect x="21" y="20" width="36" height="26" rx="2.5" fill="#000000" fill-opacity="0.3"/>'
            f'<rect x="20" y="19" width="36" height="26" rx="2.5" fill="#ffffff" stroke="{INK}" stroke-width="1"/>'
            '<path d="M20 25.5 L56 25.5" stroke="#dc4437" stroke-width="1"/>\n')
    pts = []
    for i in range(16):
        a = math.pi * i / 8 - math.pi / 2
        r = 11 if i % 2 == 0 else 6.2
        pts.append(f"{56 + r * math.cos(a):.2f},{17 + r * math.sin(a):.2f}")
    star = "M" + " L".join(p.replace(",", " ") for p in pts) + " Z"
    body += yellow(star)
    body += text(56, 21.4, "+", 12, fill="#9c5104", shadow=False)
    return worded_plate(81, 73, "green", body, "Neu", 14, 63.5, 18)


def clear_picture():
    """An eraser wiping the lines of text off the fields."""
    body = ('<rect x="12" y="8" width="54" height="40" rx="2.5" fill="#000000" fill-opacity="0.3"/>'
            f'<rect x="11" y="7" width="54" height="40" rx="2.5" fill="#ffffff" stroke="{INK}" stroke-width="1"/>')
    # two lines still written; the eraser has wiped the two below to faint traces
    for y, end in ((15, 58), (22, 50)):
        body += f'<path d="M17 {y} L{end} {y}" stroke="#174a8c" stroke-width="2" stroke-linecap="round"/>'
    body += '<rect x="14" y="26.5" width="34" height="16" rx="3" fill="#cfe3f7" fill-opacity="0.7"/>'
    for y in (30, 37):
        body += f'<path d="M17 {y} L44 {y}" stroke="#9aa4b0" stroke-width="1" stroke-dasharray="2 3"/>'
    body += ('<g transform="rotate(-28 54 37)">'
             '<rect x="39.7" y="30.1" width="30" height="14" rx="2.5" fill="#000000" fill-opacity="0.3"/>'
             '<rect x="39" y="29" width="30" height="14" rx="2.5" fill="#f08ca0" stroke="#8a3a4a" stroke-width="1"/>'
             '<rect x="51" y="29" width="18" height="14" rx="2.5" fill="#2f80d8" stroke="#174a8c" stroke-width="1"/>'
             '<rect x="51" y="29" width="4" height="14" fill="#2f80d8"/>'
             '<rect x="40.5" y="30.5" width="27" height="3.5" rx="1.5" fill="#ffffff" fill-opacity="0.4"/></g>\n')
    return worded_plate(87, 81, "orange", body, "Leeren", 13, 70.5, 18)


def open_picture():
    """An open folder with a card coming out of it."""
    art = ('<path d="M27 8 L38 8 L41 11 L62 11 L62 31 L27 31 Z" fill="#000000" fill-opacity="0.3" transform="translate(0.7,1.1)"/>'
           '<path d="M27 8 L38 8 L41 11 L62 11 L62 31 L27 31 Z" fill="#e5b21d" stroke="#7a5800" stroke-width="1" '
           'stroke-linejoin="round"/>'
           '<g transform="rotate(8 46 16)"><rect x="33" y="3" width="24" height="17" rx="1.5" fill="#ffffff" '
           f'stroke="{INK}" stroke-width="1"/><path d="M33 8 L57 8" stroke="#dc4437" stroke-width="1"/>'
           '<path d="M36 12 L52 12 M36 15.5 L48 15.5" stroke="#9aa4b0" stroke-width="1.2"/></g>'
           '<path d="M24 17 L65 17 L60 32 L27 32 Z" fill="#ffd60a" stroke="#7a5800" stroke-width="1" '
           'stroke-linejoin="round"/>\n')
    return worded_plate(89, 49, "teal", art, "Öffnen", 12, 44, 14)


def save_picture():
    """A disk with an arrow going into it."""
    art = ('<g transform="translate(13.4,-9.6) scale(1.05)">' + sym_floppy() + '</g>'
           + yellow("M50.5 1.5 L56.5 1.5 L56.5 9.5 L61 9.5 L53.5 18 L46 9.5 L50.5 9.5 Z") + "\n")
    return worded_plate(89, 49, "blue", art, "Speichern", 12, 44, 14)


def enter_hint():
    """Field forward with Enter: the words beside the German Enter key."""
    w, h = 69, 33
    body = KEY_DEFS + text(1, 14, "Feld", 11, fill=INK, anchor="start", shadow=False)
    body += text(1, 28, "weiter", 11, fill=INK, anchor="start", shadow=False)
    body += enter_key(43, 1, 25, 31, 6)
    return svg(w, h, body)


def ctrl_enter_hint():
    """Line break in the text fields: Strg and Enter, twice over."""
    w, h = 96, 60
    body = KEY_DEFS
    for y in (2, 32):
        body += keycap(4, y, 38, 26, "Strg", 12, "bold")
        body += text(48.5, y + 17.5, "+", 13, fill=INK, shadow=False)
        body += keycap(55, y, 38, 26)
        body += return_arrow(64, y + 5, 20, 11)
    return svg(w, h, body)


def hint_arrow():
    """The small red arrow that points at a box still to be filled in. A short shaft, a big
    head and speed lines, so it does not read as the arrow that marks the active field."""
    d = "M8.5 12 L16 12 L16 3.5 L29 15 L16 26.5 L16 18 L8.5 18 Z"
    body = (f'<path d="{d}" fill="#000000" fill-opacity="0.25" transform="translate(0.7,1.1)"/>'
            f'<path d="{d}" fill="#e0302a" stroke="#7a1510" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M10 13.6 L17.6 13.6 L17.6 7.5" fill="none" stroke="#ff9d90" stroke-width="1.1" stroke-linecap="round"/>'
            '<path d="M1.5 9 L6 11 M1 15 L6 15 M1.5 21 L6 19" fill="none" stroke="#e0302a" stroke-width="1.8" '
            'stroke-linecap="round"/>\n')
    return svg(30, 30, body)


def editor_pictures():
    return {
        "Anfang": jump_picture(False),
        "Ende": jump_picture(True),
        "Zurueck": step_picture(False),
        "Vor": step_picture(True),
        "Neu": new_set_picture(),
        "Leeren": clear_picture(),
        "Oeffnen": open_picture(),
        "Speichern": save_picture(),
        "EnterTaste": enter_hint(),
        "StrgEnter": ctrl_enter_hint(),
        "ArrowRed": hint_arrow(),
    }


# ---------------------------------------------------------------------------
# The editor's help windows (images/help/): key combinations, red arrows and
# the portrait that watches the pointer.

HELP = os.path.join(HERE, "help")
ARROW_RED, ARROW_EDGE = "#e0302a", "#7a1510"


def key_combination(first, first_width):
    """A modifier key, "+", and the tall Enter key."""
    w, h = first_width + 50, 44
    body = KEY_DEFS + keycap(1, 9, first_width, 28, first, 11, "bold")
    body += text(first_width + 8.5, 28, "+", 14, fill=INK, shadow=False)
    body += enter_key(first_width + 15, 1, 33, 42, 8)
    return svg(w, h, body)


def enter_alone():
    return svg(36, 44, KEY_DEFS + enter_key(1, 1, 34, 42, 8))


def at_key():
    """The German "@": AltGr and the Q key, whose third sign it is."""
    body = KEY_DEFS + keycap(1, 7, 44, 30, "AltGr", 11, "bold")
    body += text(53, 27, "+", 14, fill=INK, shadow=False)
    body += keycap(61, 1, 38, 42)
    body += text(69, 20, "Q", 13, fill=INK, anchor="start", shadow=False)
    body += text(85, 36, "@", 14, fill=ARROW_RED, weight="bold", shadow=False)
    return svg(100, 44, body)


def red_arrow(direction):
    """A fat red arrow pointing right, left or down."""
    d = "M2 9 L22 9 L22 2.5 L38 14 L22 25.5 L22 19 L2 19 Z"
    turn = {"right": "", "left": "rotate(180 20 14)", "down": "translate(26 0) rotate(90)"}[direction]
    w, h = (28, 40) if direction == "down" else (40, 28)
    art = (f'<path d="{d}" fill="#000000" fill-opacity="0.25" transform="translate(0.7,1.1)"/>'
           f'<path d="{d}" fill="{ARROW_RED}" stroke="{ARROW_EDGE}" stroke-width="1.2" stroke-linejoin="round"/>'
           '<path d="M4 11 L23.5 11 L23.5 6" fill="none" stroke="#ff9d90" stroke-width="1.1" stroke-linecap="round"/>')
    return svg(w, h, f'<g transform="{turn}">{art}</g>\n' if turn else art + "\n")


PENCIL = "#3c3c3c"


def sketch(d, width=1.2, opacity=0.85):
    """A pencil line: drawn twice, the second a little off and lighter, as a hand goes over it again."""
    return (f'<path d="{d}" fill="none" stroke="{PENCIL}" stroke-width="{width}" stroke-opacity="{opacity}" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{PENCIL}" stroke-width="{width * 0.5:.2f}" stroke-opacity="0.45" '
            'stroke-linecap="round" stroke-linejoin="round" transform="translate(0.5,0.35)"/>')


def hatch(x0, y0, x1, y1, step, length, angle=-50, opacity=0.35):
    """Short parallel pencil strokes filling the box x0..x1, y0..y1."""
    dx = length * math.cos(math.radians(angle))
    dy = length * math.sin(math.radians(angle))
    out = ""
    x = x0
    while x <= x1:
        y = y0 + (x - x0) * 0.7 % (y1 - y0 + 0.01)
        out += f"M{x:.1f} {y1:.1f} L{x + dx:.1f} {y1 + dy:.1f} "
        x += step
    return (f'<path d="{out}" fill="none" stroke="{PENCIL}" stroke-width="0.7" stroke-opacity="{opacity}" '
            'stroke-linecap="round"/>')


def portrait(mood):
    """The pencil portrait beside the keys: looking down at them ("reading"), looking up with a
    smile ("smile"), or winking ("wink")."""
    w, h = 120, 150
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="#f8f5ec" stroke="#b9b2a0" stroke-width="1"/>'
            '<rect x="4" y="4" width="112" height="142" fill="none" stroke="#d8d1bf" stroke-width="0.6"/>\n')
    # shoulders, collar and neck
    body += sketch("M8 146 C12 126 30 120 47 117 M112 146 C108 126 90 120 73 117")
    body += sketch("M47 117 L60 134 L73 117 M50 104 C50 110 49 114 47 117 M70 104 C70 110 71 114 73 117", 1.0)
    body += hatch(50, 106, 70, 116, 2.2, 7, -60, 0.3)
    # head and ears
    body += sketch("M33 62 C32 36 88 36 87 62 C87 86 76 105 60 106 C44 105 33 86 33 62", 1.4)
    body += sketch("M33 62 C27 60 26 72 31 76 M87 62 C93 60 94 72 89 76", 1.0)
    # hair: a cap of strokes with a parting
    body += sketch("M31 64 C27 40 40 24 60 24 C80 24 93 40 89 64", 1.3)
    body += sketch("M33 52 C38 40 48 36 56 38 C62 34 74 36 84 46 C86 50 87 54 88 58", 1.0)
    strands = ""
    for i in range(15):
        # from the hairline out to the crown, each leaning a little to the right
        a = math.radians(200 + i * 10)
        x0, y0 = 60 + 25 * math.cos(a), 60 + 20 * math.sin(a)
        x1, y1 = 60 + 27 * math.cos(a + 0.16), 62 + 36 * math.sin(a + 0.16)
        strands += f"M{x0:.1f} {y0:.1f} Q{(x0 + x1) / 2 + 2:.1f} {(y0 + y1) / 2:.1f} {x1:.1f} {y1:.1f} "
    body += (f'<path d="{strands}" fill="none" stroke="{PENCIL}" stroke-width="0.7" stroke-opacity="0.55" '
             'stroke-linecap="round"/>')
    # shade down the left cheek
    body += hatch(35, 70, 42, 92, 2.3, 9, -70, 0.28)
    # eyebrows
    lift = -1.5 if mood != "reading" else 1.0
    body += sketch(f"M40 {54 + lift} Q46 {50 + lift} 53 {53 + lift} M67 {53 + lift} Q74 {50 + lift} 80 {54 + lift}", 1.3)
    # round glasses
    body += sketch("M37 64 A9.5 9 0 1 0 56 64 A9.5 9 0 1 0 37 64 M64 64 A9.5 9 0 1 0 83 64 A9.5 9 0 1 0 64 64", 0.9)
    body += sketch("M56 63 Q60 60 64 63 M37 63 L33 61 M83 63 L87 61", 0.8)
    # eyes
    look = {"reading": (-1.5, 2.2), "smile": (0, 0), "wink": (0.5, 0)}[mood]
    for cx in (46.5, 73.5):
        if mood == "wink" and cx > 60:
            body += sketch("M68 65 Q73.5 68 79 65 M69 66.5 L67.5 68.5 M78 66.5 L79.5 68.5", 1.2)
            continue
        lid = 62.5 if mood == "reading" else 61.5
        body += sketch(f"M{cx - 5.5} 64.5 Q{cx} {lid - 2} {cx + 5.5} 64.5 Q{cx} 67.5 {cx - 5.5} 64.5", 0.9)
        body += f'<circle cx="{cx + look[0]:.1f}" cy="{64.4 + look[1] * 0.6:.1f}" r="2.3" fill="{PENCIL}" fill-opacity="0.85"/>'
        body += f'<circle cx="{cx + look[0] + 0.8:.1f}" cy="{63.6 + look[1] * 0.6:.1f}" r="0.6" fill="#f8f5ec"/>'
    # nose, and the mouth of each mood
    body += sketch("M60 68 C59 76 55 80 57 83 C59 85 62 85 64 83", 1.0)
    body += hatch(61, 76, 64, 82, 1.6, 4, -60, 0.3)
    mouth = {"reading": "M51 93 Q60 95 69 93",
             "smile": "M48 91 Q60 101 72 91 M50 92.5 Q60 97 70 92.5",
             "wink": "M48 90 Q61 101 73 89 M72 89 L74.5 87.5"}[mood]
    body += sketch(mouth, 1.2)
    if mood != "reading":
        body += sketch("M45 88 Q44 90 45.5 92 M75 88 Q76 90 74.5 92", 0.7, 0.6)
    body += sketch("M55 100 Q60 102 65 100", 0.7, 0.5)
    return svg(w, h, body + "\n")


def help_pictures():
    return {
        "Taste_Enter": enter_alone(),
        "Taste_Shift_Enter": key_combination("Shift", 44),
        "Taste_Alt_Enter": key_combination("Alt", 34),
        "Taste_Strg_Enter": key_combination("Strg", 38),
        "Taste_At": at_key(),
        "Pfeil_rechts": red_arrow("right"),
        "Pfeil_links": red_arrow("left"),
        "Pfeil_unten": red_arrow("down"),
        "Portrait1": portrait("reading"),
        "Portrait2": portrait("smile"),
        "Portrait3": portrait("wink"),
    }


# ---------------------------------------------------------------------------
# The tables


ROUND = {
    # base name: (face colour, symbol)
    "Abbrechen": ("red", sym_cross()),
    "arrow_up": ("blue", sym_arrow("up")),
    "arrow_down": ("blue", sym_arrow("down")),
    "Ein_Fenster": ("teal", sym_one_window()),
    "Zwei_Fenster": ("teal", sym_two_windows()),
    "Hilfe": ("blue", sym_text("?", 30)),
    "Hilfe1": ("blue", sym_keyboard()),
    "Hilfe2": ("blue", sym_text("[ə]", 16)),
    "Info": ("blue", sym_info()),
    "Ja": ("green", sym_text("Ja", 17)),
    "Nein": ("red", sym_text("Nein", 12.5)),
    "OK": ("green", sym_check()),
    "OK_ESC": ("green", sym_ok_esc()),
    "Optionen": ("grey", sym_gear()),
    "ProgrammEnde": ("red", sym_power()),
    "Save": ("blue", sym_floppy()),
    "Text": ("orange", sym_text("Text", 12.5)),
    "TonEin": ("orange", sym_speaker()),
    "Vokabeln": ("teal", sym_cards()),
    "Web": ("teal", sym_globe()),
    "wenden": ("blue", sym_turn()),
    "Sprache": ("blue", sym_bubble("Aa")),
    "Sprache1": ("teal", sym_bubble("1", 13)),
    "Sprache2": ("teal", sym_bubble("2", 13)),
    "Sprache3": ("teal", sym_bubble("3", 13)),
    "SpracheX": ("purple", sym_files()),
    "Dateien": ("purple", sym_files()),
    "Fakten": ("amber", sym_bulb()),
}

OVALS = {
    "nächste": ("blue", "nächste"),
    "raus": ("red", "raus"),
    "Alle": ("green", "alle"),
    "drehen": ("orange", "drehen"),
    "drehen2": ("orange", "zurück"),
    "öffnen": ("green", "öffnen"),
    "Sichern": ("green", "sichern"),
}

FLAG_PAIRS = {
    "Deutsch": "Deutsch", "Englisch": "Englisch", "Französisch": "Französisch", "Italienisch": "Italienisch",
    "Spanisch": "Spanisch", "NL": "NL",
    "E": "Englisch", "F": "Französisch", "Sp": "Spanisch", "I": "Italienisch", "P": "Portugiesisch",
    "Sw": "Schwedisch", "Dä": "Dänisch", "D": "Deutsch",
}


def pair_names(base):
    if base == "OK_ESC":
        return "OK_ESC_up", "OK_ESC_down"
    if base == "Sichern":
        return "Sichern_normal", "sichern_gedrückt"
    return base + "_normal", base + "_gedrückt"


def main():
    out = {}
    for base, (colour, symbol) in ROUND.items():
        n, p = pair_names(base)
        out[n] = round_button(colour, symbol, False)
        out[p] = round_button(colour, symbol, True)
    out["Schalter_normal"] = round_button("orange", sym_switch(), False, size=40)
    out["Schalter_gedrückt"] = round_button("orange", sym_switch(), True, size=40)
    # The first and the last card have switches of their own, told apart by their arrows.
    for base, to_end in (("Schalter_Anfang", False), ("Schalter_Ende", True)):
        out[base + "_normal"] = round_button("orange", sym_jump(to_end), False, size=40)
        out[base + "_gedrückt"] = round_button("orange", sym_jump(to_end), True, size=40)
    for base, (colour, word) in OVALS.items():
        n, p = pair_names(base)
        out[n] = oval_button(colour, word, False)
        out[p] = oval_button(colour, word, True)
    out["Alle_w_normal"] = oval_button("white", "alle", False, fill="#1b6526", shadow=False)
    out["Alle_w_gedrückt"] = oval_button("white", "alle", True, fill="#1b6526", shadow=False)
    out["Oval_leer"] = oval_button("grey", "", False)
    for base, flag in FLAG_PAIRS.items():
        n, p = pair_names(base)
        out[n] = flag_button(flag, False)
        out[p] = flag_button(flag, True)
    for name, body in pointer_images().items():
        out[name] = svg(32, 32, body)
    for lit, name in (("rot", "Ampel_rot"), ("gelb", "Ampel_gelb"), ("grün", "Ampel_grün"), (None, "Ampel_aus")):
        out[name] = traffic_light(lit)
    out["Kopf1"] = header_strip(False)
    out["Kopf2"] = header_strip(True)
    out["Stift_schreibt"], out["Stift_ruht"] = pen_pictures()
    out["Punkte1"] = dots(False)
    out["Punkte2"] = dots(True)
    for ch in "DSEFIX":
        out[ch] = letter_tile(ch)
    out["Arrow_an"] = field_arrow(True)
    out["Arrow_aus"] = field_arrow(False)

    for name, content in sorted(out.items()):
        write(BUTTONS, name, content)

    write(WINDOWS, "WebKopf", web_header())
    write(WINDOWS, "WebBild", web_picture())
    write(WINDOWS, "EndeTuer", exit_door())
    write(WINDOWS, "EndeFrage", exit_question())
    for name, content in editor_pictures().items():
        write(EDITOR, name, content)
    for name, content in help_pictures().items():
        write(HELP, name, content)

    # Hot spots of the rotated pointer images, for the store's table.
    for name, (x, y) in (("Hand2", (12.6, 1)), ("Hand3", (12.6, 5))):
        hx, hy = rotate_point(x, y, -28, 16, 18, 0.5, 0.5)
        print(f"{name} fingertip at {hx:.1f},{hy:.1f}")
    print(f"{len(out)} button pictures written to {BUTTONS}")


if __name__ == "__main__":
    main()
