#!/usr/bin/env python3
"""Writes the seeds of the firmware_image fuzz target into fuzz/corpus/firmware_image/.

Each seed is a password key (two bytes, big-endian) and then a .kvc file: a 10-byte header
(N, image checksum, model code, major and two minor digits, password flag, unused) and N
records of L, a header word, L data bytes and the byte that makes the record's 8-bit sum 0;
with a password every record byte but the first is raised by key // 100 in records i < N // 2
and by key % 100 in the others. Files are named by the SHA-1 of their bytes, as libFuzzer
names its corpus."""
import hashlib
import pathlib


def image(records, model=12, version=(1, 0, 6), key=None, checksum_delta=0, cut=0,
          break_record=-1):
    n = len(records)
    data_sum = sum(sum(data) for _, data in records)
    checksum = (data_sum + checksum_delta) & 0xFFFF
    out = bytearray([n >> 8, n & 0xFF, checksum >> 8, checksum & 0xFF, model, *version,
                     0 if key is None else 1, 0])
    for i, (header, data) in enumerate(records):
        rec = bytearray([len(data), header >> 8, header & 0xFF, *data])
        rec.append((-sum(rec)) & 0xFF)
        if i == break_record:
            rec[-1] = (rec[-1] + 1) & 0xFF
        if key is not None:
            raise_by = key // 100 if i < n // 2 else key % 100
            rec[1:] = bytes((b + raise_by) & 0xFF for b in rec[1:])
        out += rec
    if cut:
        del out[-cut:]
    return bytes([(key or 0) >> 8, (key or 0) & 0xFF]) + bytes(out)


def counting(count, length):
    return [(0x1000 + i, [(i + k + 1) & 0xFF for k in range(length)]) for i in range(count)]


SEEDS = [
    image(counting(2, 16), model=11),
    image(counting(3, 5), key=1234),
    image(counting(4, 31), key=9907),
    image([]),
    image(counting(2, 16), model=13),
    image(counting(2, 8), break_record=1),
    image(counting(2, 8), checksum_delta=1),
    image(counting(2, 8), cut=1),
    image(counting(1, 32)),
    image([(0, [0xFF] * 31)] * 6 + [(0, [0xC9])]),
]

if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent / "corpus" / "firmware_image"
    folder.mkdir(parents=True, exist_ok=True)
    for seed in SEEDS:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
