#!/usr/bin/env python3
"""Writes tiny.xls, the old binary workbook the spreadsheet reader tests read.

A compound file holding one BIFF8 "Workbook" stream: a shared string table, one sheet "商品" with
a heading row, a text, numbers (whole and fractional) and a cell formatted as a date.
Run once; the output is committed beside this script.
"""
import struct
import sys

def rec(kind, data):
    return struct.pack('<HH', kind, len(data)) + data

def bof(dt):
    return rec(0x0809, struct.pack('<HHHHII', 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))

def xl_string(s):  # XLUnicodeString, UTF-16
    return struct.pack('<HB', len(s), 1) + s.encode('utf-16-le')

strings = ['商品编号', '商品名称', '单位', '预设进价', '开单日期', 'A001', '苹果', '个', '香蕉', '斤']
sst = rec(0x00FC, struct.pack('<II', len(strings), len(strings)) + b''.join(xl_string(s) for s in strings))
xfs = b''.join(rec(0x00E0, struct.pack('<HH', 0, 0) + b'\0' * 16) for _ in range(16))
xfs += rec(0x00E0, struct.pack('<HH', 0, 14) + b'\0' * 16)  # xf 16: built-in date format
sheet_name = '商品'

def labelsst(r, c, i):
    return rec(0x00FD, struct.pack('<HHHI', r, c, 15, i))

def number(r, c, v, xf=15):
    return rec(0x0203, struct.pack('<HHHd', r, c, xf, v))

cells = [labelsst(0, c, c) for c in range(5)]
cells += [labelsst(1, 0, 5), labelsst(1, 1, 6), labelsst(1, 2, 7), number(1, 3, 3.5), number(1, 4, 45292, 16)]
cells += [number(2, 0, 1002), labelsst(2, 1, 8), labelsst(2, 2, 9), number(2, 3, 12)]
sheet = bof(0x0010) + rec(0x0200, struct.pack('<IIHHH', 0, 3, 0, 5, 0)) + b''.join(cells) + rec(0x000A, b'')

def globals_with(offset):
    bs = rec(0x0085, struct.pack('<IBB', offset, 0, 0) + struct.pack('<BB', len(sheet_name), 1)
             + sheet_name.encode('utf-16-le'))
    return (bof(0x0005) + rec(0x0042, struct.pack('<H', 1200)) + rec(0x0022, struct.pack('<H', 0))
            + xfs + bs + sst + rec(0x000A, b''))

glob = globals_with(0)
glob = globals_with(len(glob))
stream = glob + sheet
stream += b'\0' * (4096 - len(stream)) if len(stream) < 4096 else b''
stream += b'\0' * (-len(stream) % 512)

SECT = 512
n_stream = len(stream) // SECT
dir_sector = n_stream
fat_sector = n_stream + 1
END, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF

def direntry(name, kind, child, start, size):
    n = (name + '\0').encode('utf-16-le') if name else b''
    return (n.ljust(64, b'\0') + struct.pack('<HBB', len(n), kind, 1 if name else 0)
            + struct.pack('<III', NOSTREAM, NOSTREAM, child) + b'\0' * 16 + struct.pack('<I', 0)
            + b'\0' * 16 + struct.pack('<IQ', start, size))

directory = (direntry('Root Entry', 5, 1, END, 0) + direntry('Workbook', 2, NOSTREAM, 0, len(stream))
             + direntry('', 0, NOSTREAM, 0, 0) * 2)
fat = [i + 1 for i in range(n_stream - 1)] + [END, END, FATSECT]
fat += [FREE] * (128 - len(fat))
header = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
          + b'\0' * 6 + struct.pack('<IIIIIIIII', 0, 1, dir_sector, 0, 4096, END, 0, END, 0)
          + struct.pack('<I', fat_sector) + struct.pack('<I', FREE) * 108)
out = header + stream + directory + struct.pack('<128I', *fat)
open(sys.argv[1] if len(sys.argv) > 1 else 'tiny.xls', 'wb').write(out)
