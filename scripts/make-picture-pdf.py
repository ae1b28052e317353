#!/usr/bin/env python3
"""Writes a picture-heavy document for the whole-document benchmark: 30 A4
pages of photograph-like images (smooth light, edges and grain, in colour
and in gray, shown large and small) and of line art (curves, hatching, filled
shapes, captions). Built from plain PDF operators and zlib, so that it needs
nothing beyond Python; the same bytes on every run.

usage: make-picture-pdf.py OUTPUT.pdf
"""
import math
import sys
import zlib

A4 = (595, 842)  # points
PAGES = 30


def grain(x, y, seed):
    """Deterministic noise in 0..31 from an integer hash of the position."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h >> 11) & 31


def photo(width, height, seed, gray=False):
    """A landscape-like picture: a sky that darkens upwards, hills whose
    outline is a sum of waves, a sun, and grain over all of it."""
    phase = seed * 0.7
    ridge = [int(height * (0.55 + 0.12 * math.sin(x * 0.011 + phase) + 0.05 * math.sin(x * 0.047 + 2 * phase)))
             for x in range(width)]
    sun_x, sun_y, sun_r = width * (0.2 + 0.1 * (seed % 6)), height * 0.25, height * 0.09
    rows = []
    for y in range(height):
        row = bytearray()
        sky = 120 + 120 * y // height
        for x in range(width):
            n = grain(x, y, seed)
            if y < ridge[x]:
                dx, dy = x - sun_x, y - sun_y
                if dx * dx + dy * dy < sun_r * sun_r:
                    r, g, b = 250, 230 - n, 140
                else:
                    r, g, b = sky // 2 + n, sky - 20 + n, 230
            else:
                depth = (y - ridge[x]) * 255 // max(1, height - ridge[x])
                stripe = 40 if (x + y + seed * 7) // 23 % 4 == 0 else 0
                r, g, b = 40 + depth // 3 + n + stripe, 90 + depth // 2 + n, 30 + n
            if gray:
                row.append(min(255, (r * 77 + g * 150 + b * 29) >> 8))
            else:
                row += bytes((min(r, 255), min(g, 255), min(b, 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def image_object(width, height, pixels, gray):
    data = zlib.compress(pixels, 6)
    space = "/DeviceGray" if gray else "/DeviceRGB"
    head = (f"<< /Type /XObject /Subtype /Image /Width {width} /Height {height} /ColorSpace {space} "
            f"/BitsPerComponent 8 /Interpolate true /Filter /FlateDecode /Length {len(data)} >>\nstream\n")
    return head.encode() + data + b"\nendstream"


def text(x, y, size, line):
    escaped = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return f"BT /F1 {size} Tf {x} {y} Td ({escaped}) Tj ET"


def full_photo_page(n, image):
    return "\n".join([f"q 555 0 0 740 20 80 cm /{image} Do Q",
                      "0 g", text(20, 50, 11, f"Plate {n}: the whole sheet given to one picture.")])


def photo_grid_page(n, images):
    ops = []
    cells = [(30, 450), (305, 450), (30, 90), (305, 90)]
    for i, (x, y) in enumerate(cells):
        ops.append(f"q 260 0 0 330 {x} {y} cm /{images[i % len(images)]} Do Q")
        ops.append("0 g")
        ops.append(text(x, y - 14, 8, f"Figure {n}.{i + 1}: the same kind of picture, smaller."))
    ops.append("1 w 0 g 25 60 545 740 re S")
    return "\n".join(ops)


def line_art_page(n):
    ops = ["0 g", text(40, 800, 16, f"Drawing {n}")]
    cx, cy = 297, 430
    # A spiral of short segments.
    points = []
    for i in range(900):
        a = i * 0.05 + n
        r = 4 + i * 0.28
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    path = [f"{points[0][0]:.2f} {points[0][1]:.2f} m"] + [f"{x:.2f} {y:.2f} l" for x, y in points[1:]]
    ops.append("0.4 w " + " ".join(path) + " S")
    # Hatched and filled shapes.
    for k in range(12):
        gray = (k % 6) / 6
        x, y = 40 + 45 * k, 80 + 20 * (k % 3)
        ops.append(f"{gray:.3f} g {x} {y} 38 90 re f")
        for h in range(0, 90, 6):
            ops.append(f"0 G 0.3 w {x} {y + h} m {x + 38} {y + h + 6} l S")
    # Bezier petals.
    for k in range(24):
        a = 2 * math.pi * k / 24
        x1, y1 = cx + 60 * math.cos(a), cy + 60 * math.sin(a)
        x2, y2 = cx + 250 * math.cos(a + 0.3), cy + 250 * math.sin(a + 0.3)
        x3, y3 = cx + 240 * math.cos(a - 0.2), cy + 240 * math.sin(a - 0.2)
        ops.append(f"0 G 0.8 w {cx} {cy} m {x1:.2f} {y1:.2f} {x2:.2f} {y2:.2f} {x3:.2f} {y3:.2f} c S")
    ops.append("0 g")
    for row in range(6):
        ops.append(text(40, 760 - 14 * row, 9, f"Caption line {row + 1}: curves, hatching and filled shapes."))
    return "\n".join(ops)


def build_pdf(pages, images):
    # Objects: 1 catalog, 2 page tree, 3 font, then the images, then each
    # page and its contents.
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    names = {}
    for name, obj in images:
        objects.append(obj)
        names[name] = len(objects)
    xobjects = " ".join(f"/{name} {number} 0 R" for name, number in names.items())
    kids = []
    for content in pages:
        stream = content.encode()
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        contents = len(objects)
        objects.append((f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {A4[0]} {A4[1]}] /Contents {contents} 0 R "
                        f"/Resources << /Font << /F1 3 0 R >> /XObject << {xobjects} >> >> >>").encode())
        kids.append(f"{len(objects)} 0 R")
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>".encode()

    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, obj in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + obj + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer << /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = []
    for seed in range(6):
        gray = seed % 3 == 2
        width, height = 900, 1200
        images.append((f"Im{seed}", image_object(width, height, photo(width, height, seed, gray), gray)))
    pages = []
    for n in range(1, PAGES + 1):
        if n % 3 == 1:
            pages.append(full_photo_page(n, f"Im{n % 6}"))
        elif n % 3 == 2:
            pages.append(photo_grid_page(n, [f"Im{(n + k) % 6}" for k in range(4)]))
        else:
            pages.append(line_art_page(n))
    with open(sys.argv[1], "wb") as f:
        f.write(build_pdf(pages, images))


if __name__ == "__main__":
    main()
