#!/usr/bin/env python3
"""Prints a libFuzzer dictionary of the constants a reader compares its input
with: the string literals of its object files and the 32-bit values its
compare instructions hold. libFuzzer's own comparison tracing keeps only the
last 32 compares of each kind, which a reader's many small compares (a
character scan, a loop bound) overwrite long before a mutation uses them; a
token in the dictionary is always at hand.
Usage: fuzztokens.py <object file>..."""
import re
import struct
import subprocess
import sys

# Strings the compiler, the sanitizers and the standard library leave beside
# the literals: source paths, mangled and quoted type names, descriptions of
# stack frames, the library's own error messages. Each one in the dictionary
# makes the reader's own tokens rarer in the mutations.
NOISE = re.compile(rb"^['_]|^\d+[A-Za-z_]|/|__|_N|\(aka|[A-Za-z]\d+[A-Za-z_]|\d \d+ \d|\.(h|cpp|tcc)\b"
                   rb"|::|%|literal>|from null|max_size")


def sections(data):
    """Yields (name, bytes) of each section of a 64-bit little-endian ELF file."""
    shoff = struct.unpack_from("<Q", data, 0x28)[0]
    entsize, count, names = struct.unpack_from("<HHH", data, 0x3A)
    headers = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * entsize) for i in range(count)]
    base = headers[names][4]
    for header in headers:
        start = base + header[0]
        name = data[start:data.index(b"\0", start)].decode()
        yield name, data[header[4]:header[4] + header[5]]


def literals(path):
    with open(path, "rb") as f:
        data = f.read()
    for name, body in sections(data):
        if name == ".rodata" or name.startswith(".rodata.str"):
            for match in re.finditer(rb"[\x20-\x7e\t\r\n]{3,40}(?=\0)", body):
                if not NOISE.search(match.group()):
                    yield match.group()


def compared_values(path):
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", path], capture_output=True, text=True).stdout
    for value in re.findall(r"\bcmp[lq]?\s+\$0x([0-9a-f]{5,8}),", listing):
        yield struct.pack("<I", int(value, 16))


def escaped(token):
    return "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\' else "\\x%02X" % b for b in token)


def main():
    tokens = set()
    for path in sys.argv[1:]:
        tokens.update(literals(path))
        tokens.update(compared_values(path))
    for token in sorted(tokens):
        print('"%s"' % escaped(token))


if __name__ == "__main__":
    main()
