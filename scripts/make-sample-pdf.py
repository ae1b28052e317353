#!/usr/bin/env python3
"""Writes the sample document: a two-page A4 PDF with text, lines and a gray
ramp, built from plain PDF operators so that it needs nothing beyond Python.

usage: make-sample-pdf.py OUTPUT.pdf
"""
import sys

A4 = (595, 842)  # points


def text(x, y, size, line):
    escaped = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return f"BT /F1 {size} Tf {x} {y} Td ({escaped}) Tj ET"


def page_one():
    ops = ["0 g", text(72, 770, 24, "Sample document"),
           text(72, 740, 11, "A page of text, lines and a gray ramp, printed through the render plug-in.")]
    body = ("The quick brown fox jumps over the lazy dog. " * 2).strip()
    for row in range(12):
        ops.append(text(72, 700 - 16 * row, 10, f"{row + 1:2d}. {body}"))
    # Lines of growing width.
    for i in range(8):
        y = 480 - 14 * i
        ops.append(f"{0.25 * (i + 1):.2f} w 72 {y} m 523 {y} l S")
    # A diagonal and a frame.
    ops.append("1 w 72 250 m 523 360 l S")
    ops.append("2 w 50 50 495 750 re S")
    # The gray ramp: 16 steps from white to black.
    for step in range(16):
        gray = 1 - step / 15
        ops.append(f"{gray:.4f} g {72 + 28 * step} 150 28 80 re f")
    ops.append("0 g")
    ops.append(text(72, 130, 9, "Gray ramp: 16 steps from white to black"))
    return "\n".join(ops)


def page_two():
    ops = ["0 g", text(72, 770, 18, "Second page")]
    for row in range(30):
        ops.append(text(72, 740 - 20 * row, 12, f"Line {row + 1}: text at twelve points on the second page."))
    ops.append("0.5 w 72 100 m 523 100 l S")
    return "\n".join(ops)


def build_pdf(contents):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for content in contents:
        stream = content.encode("ascii")
        objects.append(f"<< /Length {len(stream)} >>\nstream\n{content}\nendstream")
        content_id = len(objects)
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {A4[0]} {A4[1]}] "
                       f"/Resources << /Font << /F1 3 0 R >> >> /Contents {content_id} 0 R >>")
        kids.append(f"{len(objects)} 0 R")
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>"

    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode("ascii")
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode("ascii")
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode("ascii")
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode("ascii")
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as f:
        f.write(build_pdf([page_one(), page_two()]))


if __name__ == "__main__":
    main()
