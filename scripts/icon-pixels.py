#!/usr/bin/env python3
"""Writes the window icon's pixels as C++ data: icon-pixels.py PNG HEADER.

PNG is the 32 x 32 window icon in at most 16 colours (make-icon.sh draws
it): 8-bit palette, not interlaced. The header holds its palette and one
string per pixel row, each character the hex digit of a pixel's colour, so
that the program shows its icon without decoding a PNG at start.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, chunks, idat = 8, {}, b''
    while pos < len(data):
        (size,) = struct.unpack('>I', data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b'IDAT':
            idat += body
        else:
            chunks[kind] = body
    width, height, depth, colour, _, _, interlace = struct.unpack(
        '>IIBBBBB', chunks[b'IHDR'])
    if depth != 8 or colour != 3 or interlace != 0:
        sys.exit(f'{path}: wanted 8-bit palette colour, not interlaced')
    plte = chunks[b'PLTE']
    alpha = chunks.get(b'tRNS', b'')
    palette = [(alpha[i] if i < len(alpha) else 255, *plte[3 * i:3 * i + 3])
               for i in range(len(plte) // 3)]
    if len(palette) > 16:
        sys.exit(f'{path}: more than 16 colours')
    raw = zlib.decompress(idat)
    rows, previous = [], bytes(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, line = line[0], bytearray(line[1:])
        for x in range(width):  # one byte per pixel
            a = line[x - 1] if x > 0 else 0
            b = previous[x]
            c = previous[x - 1] if x > 0 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                near = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[x] = (line[x] + near) & 255
        rows.append(bytes(line))
        previous = bytes(line)
    return width, height, palette, rows


def main():
    png, header = sys.argv[1], sys.argv[2]
    width, height, palette, rows = read_png(png)
    out = [
        f'// The window icon, {width} x {height}: its palette as ARGB and one',
        '// string per row, each character the hex digit of a pixel\'s colour.',
        '// Written by scripts/icon-pixels.py from app/dovrin.png',
        '// (scripts/make-icon.sh); edit neither by hand.',
        '',
        '#ifndef DOVRIN_APP_WINDOW_ICON_PIXELS_H_',
        '#define DOVRIN_APP_WINDOW_ICON_PIXELS_H_',
        '',
        'namespace dovrin::icon {',
        '',
        f'inline constexpr int kSize = {width};',
        '// clang-format off',
        'inline constexpr unsigned kPalette[] = {',
    ]
    out += [f'    0x{a:02x}{r:02x}{g:02x}{b:02x}u,' for a, r, g, b in palette]
    out += ['};', f'inline constexpr const char* kRows[{height}] = {{']
    out += ['    "' + ''.join(f'{p:x}' for p in row) + '",' for row in rows]
    out += ['};', '// clang-format on', '', '}  // namespace dovrin::icon', '',
            '#endif  // DOVRIN_APP_WINDOW_ICON_PIXELS_H_', '']
    if width != height:
        sys.exit(f'{png}: not square')
    open(header, 'w').write('\n'.join(out))


main()
