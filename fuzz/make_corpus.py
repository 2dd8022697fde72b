#!/usr/bin/env python3
"""Writes the fuzz seeds: small PCX files that reach every reading path."""
import struct
import sys
from pathlib import Path


def header(planes=4, bits=1, xmax=639, ymax=479, hres=640, vres=480, bytes_per_line=80,
           version=5, encoding=1):
    palette = bytes((i * 17) & 0xFF for i in range(48))
    head = struct.pack('<BBBBhhhhhh', 10, version, encoding, bits, 0, 0, xmax, ymax, hres, vres)
    head += palette + bytes([0, planes]) + struct.pack('<h', bytes_per_line)
    return head + bytes(128 - len(head))


def lines(count, planes, bytes_per_line):
    out = bytearray()
    for y in range(count):
        for p in range(planes):
            value = (y * 5 + p * 3) & 0xFF
            left = bytes_per_line
            while left > 0:
                run = min(63, left)
                out += bytes([0xC0 + run, value])
                left -= run
    return bytes(out)


SEEDS = {
    # The last byte of each seed picks the display code the fuzz run starts from.
    'vga16.pcx': header(ymax=7) + lines(8, 4, 80) + b'\x00',
    'mono.pcx': header(planes=1, ymax=7) + lines(8, 1, 80) + b'\x00',
    'wide.pcx': header(ymax=5, bytes_per_line=82) + lines(6, 4, 82) + b'\x00',
    'ega350.pcx': header(ymax=3, vres=350) + lines(4, 4, 80) + b'\x01',
    'cga.pcx': header(planes=1, ymax=3, vres=200) + lines(4, 1, 80) + b'\x02',
    'herc.pcx': header(planes=1, xmax=719, ymax=3, hres=720, bytes_per_line=90)
                + lines(4, 1, 90) + b'\x03',
    'literals.pcx': header(ymax=1) + bytes(range(0, 0xC1)) + b'\xc1\xc0\x00',
}

folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / 'corpus')
folder.mkdir(parents=True, exist_ok=True)
for name, data in SEEDS.items():
    (folder / name).write_bytes(data)
