#!/usr/bin/env python3
"""Writes the batch-mode fixture scenes with a writer of its own (not the
program's), so the batch tests read files the program did not make."""
import struct
import sys
from pathlib import Path


def text(s, size):
    b = s.encode("cp1252")
    return b + bytes(size - len(b))


def view(label, orientation):
    out = struct.pack("<I", 3) + bytes(84)
    rot = [(0, 0, 0), (0, 180, 0), (0, -90, 0), (0, 90, 0), (90, 0, 0), (-90, 0, 0), (45, 45, 0)]
    out += b"".join(struct.pack("<3f", *r) for r in rot)
    out += struct.pack("<7f", *([2500.0] * 7)) + struct.pack("<I", orientation) + text(label, 10)
    out += bytes(318 * 7)
    assert len(out) == 2440
    return out


def sphere(number, name, centre, radius, fusion=704, sign=700, strength=1.0, memberships=0, v1=False):
    head = struct.pack("<I", 1) + text(name, 25) + struct.pack("<II", number, memberships)
    body = struct.pack("<4f", *centre, radius)
    body += bytes(8) if v1 else struct.pack("<f", strength)
    return head + body + struct.pack("<II", sign, fusion)


def spline(number, name, points, samples, n_seg, fusion=704, sign=700, strength=1.0, memberships=0):
    head = struct.pack("<I", 2) + text(name, 25) + struct.pack("<II", number, memberships)
    body = struct.pack("<IIIfII", n_seg, len(samples), len(points), strength, sign, fusion)
    body += b"".join(struct.pack("<3f", *p) for p in points)
    body += b"".join(struct.pack("<4f", *s) for s in samples)
    return head + body


def group(number, name, members):
    box = struct.pack("<6f", 1e25, -1e25, 1e25, -1e25, 1e25, -1e25)
    return box + struct.pack("<II", len(members), number) + text(name, 25) + struct.pack(f"<{len(members)}I", *members)


def scene(objects, groups=(), v1=False):
    magic = b"Gelvo 3D V.1.0" if v1 else b"Gelvo 3D V.2.0"
    out = magic + bytes(456) + struct.pack("<II", len(objects), len(groups))
    out += view("Front", 0) + view("Right", 2) + view("Top", 4) + view("User", 6)
    return out + b"".join(objects) + b"".join(groups)


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "one_sphere.gvf").write_bytes(scene([sphere(1, "Gelsphere0001", (0, 0, 0), 10)]))
    (folder / "two_groups.gvf").write_bytes(scene(
        [sphere(5, "Gelsphere0005", (0, 0, 0), 10, memberships=1),
         sphere(9, "Pelota ñ", (12, 0, 0), 8, fusion=710, memberships=1),
         sphere(11, "Gelsphere0011", (6, 0, 0), 3, sign=702)],
        [group(1, "Grupo0001", [5]), group(2, "Grupo0002", [9, 77])]))
    (folder / "version1.gvf").write_bytes(scene(
        [sphere(1, "Vieja", (0, 0, 0), 10, fusion=704, v1=True),
         sphere(2, "Vieja2", (30, 0, 0), 10, fusion=710, v1=True)], v1=True))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "data")
