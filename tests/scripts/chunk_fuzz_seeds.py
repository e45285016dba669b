#!/usr/bin/env python3
"""Writes seeds for the chunk readers' fuzz targets from real game data files.

    tests/scripts/chunk_fuzz_seeds.py OUT_DIR DATA_FILE...

A chunk's records refer to each other, to the string table and to the texture page entries by
file offset, while most targets place their input (the chunk's body) at a fixed offset of a small
image of their own. So each seed is the chunk's body followed by the bodies of STRG and TPAG,
with every aligned word that points into one of the three moved to where that place now lies.
Targets that read whole files get the files as they are. Seeds go to OUT_DIR/<target>/; the
largest seed of each target is printed, for its -max_len.
"""
import os
import struct
import sys

# target: (tag, bytes before the body, image offset of the body)
TARGETS = {
    "sprite_chunk_fuzz": [("SPRT", b"", 8)],
    "path_chunk_fuzz": [("PATH", b"", 8)],
    "shader_chunk_fuzz": [("SHDR", b"", 8)],
    "font_chunk_fuzz": [("FONT", b"\x01", 8)],
    "sound_chunks_fuzz": [("SOND", b"\x00", 8), ("AGRP", b"\x01", 8), ("AUDO", b"\x02", 8)],
    "sequence_chunks_fuzz": [("SEQN", b"", 8)],
    "anim_curve_reader_fuzz": [("ACRV", b"", 8)],
    "effects_chunk_fuzz": [("FEDS", b"", 8)],
    "particle_assets_fuzz": [("PSEM", b"", 8), ("PSYS", b"", 8)],
    # The version byte, then the body, which lands after a form head and a 256-byte header.
    "objects_chunk_fuzz": [("OBJT", b"\x11", 8 + 8 + 256 + 8)],
}
WHOLE_FILE_TARGETS = ["game_data_fuzz", "room_layers_fuzz", "extension_packages_fuzz"]


def chunks(data):
    at = 8
    while at + 8 <= len(data):
        tag = data[at:at + 4].decode("latin-1")
        (length,) = struct.unpack_from("<I", data, at + 4)
        yield tag, at + 8, length
        at += 8 + length


def relocated(data, found, tag, base):
    parts = [found[tag]] + [found[t] for t in ("STRG", "TPAG") if t in found and t != tag]
    moves = []
    place = base
    for start, length in parts:
        moves.append((start, length, place))
        place += length
    out = bytearray()
    for start, length in parts:
        body = bytearray(data[start:start + length])
        for i in range(0, length - length % 4, 4):
            (word,) = struct.unpack_from("<I", body, i)
            for from_start, from_length, to in moves:
                if from_start <= word < from_start + from_length:
                    struct.pack_into("<I", body, i, word - from_start + to)
                    break
        out += body
    return bytes(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    largest = {}
    for path in sys.argv[2:]:
        data = open(path, "rb").read()
        name = os.path.basename(os.path.dirname(os.path.abspath(path))) + "_" + os.path.basename(path)
        found = {}
        for tag, start, length in chunks(data):
            found.setdefault(tag, (start, length))
        seeds = {target: [(name, data)] for target in WHOLE_FILE_TARGETS}
        for target, entries in TARGETS.items():
            for tag, prefix, base in entries:
                if tag in found:
                    seeds.setdefault(target, []).append((tag + "_" + name, prefix + relocated(data, found, tag, base)))
        for target, files in seeds.items():
            os.makedirs(os.path.join(out_dir, target), exist_ok=True)
            for seed_name, seed in files:
                with open(os.path.join(out_dir, target, seed_name + ".seed"), "wb") as f:
                    f.write(seed)
                largest[target] = max(largest.get(target, 0), len(seed))
    for target in sorted(largest):
        print(target, largest[target])


if __name__ == "__main__":
    main()
