#!/usr/bin/env python3
"""Sets what wixl leaves wrong or random in an installer's summary
information, in place:
    msi-summary.py MSI LANGUAGE EPOCH
- the languages of Template: wixl writes 1033 (English) whatever the package
  says; LANGUAGE (2052 for Simplified Chinese) takes its place;
- the creation and save times: wixl writes the time of the build; EPOCH (the
  seconds of SOURCE_DATE_EPOCH) takes their place;
- the package code: wixl draws one at random; it becomes a code derived from
  the whole installer with those fields set, so that two builds of the same
  files give the same code and any change to what is packaged changes it.

An installer is an OLE compound file; the summary information is the stream
"\\x05SummaryInformation", a property set (MS-OLEPS) that the compound file
keeps in its mini stream (MS-CFB). Every value keeps its length, so the
stream is rewritten where it lies."""
import hashlib
import struct
import sys
import uuid

PID_TEMPLATE, PID_REVNUMBER = 7, 9
PID_LASTPRINTED, PID_CREATE_DTM, PID_LASTSAVE_DTM = 11, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
FREE, END_OF_CHAIN = 0xFFFFFFFF, 0xFFFFFFFE
# The name space of the package codes: any fixed UUID serves.
PACKAGE_CODES = uuid.UUID("8f1c3e5a-2b7d-4c19-9e60-5d4a1b2c3f70")


class CompoundFile:
    def __init__(self, data):
        if data[:8] != bytes.fromhex("D0CF11E0A1B11AE1"):
            sys.exit("msi-summary: not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (fat_count, first_directory, _, self.cutoff, first_mini_fat, _,
         first_difat, difat_count) = struct.unpack_from("<8I", data, 0x2C)
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s != FREE]
        sector = first_difat
        for _ in range(difat_count):
            entries = struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
            fat_sectors += [s for s in entries[:-1] if s != FREE]
            sector = entries[-1]
        self.fat = []
        for s in fat_sectors[:fat_count]:
            self.fat += struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(s))
        self.directory = self.read(self.chain(first_directory))
        root = self.entry(0)
        self.mini_stream = self.chain(root["start"])
        mini_fat = self.read(self.chain(first_mini_fat))
        self.mini_fat = struct.unpack(f"<{len(mini_fat) // 4}I", mini_fat)

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def chain(self, sector, table=None):
        table = self.fat if table is None else table
        sectors = []
        while sector not in (END_OF_CHAIN, FREE):
            sectors.append(sector)
            sector = table[sector]
        return sectors

    def read(self, sectors):
        return b"".join(self.data[self.offset(s):self.offset(s) + self.sector_size] for s in sectors)

    def entry(self, index):
        raw = self.directory[index * 128:(index + 1) * 128]
        name_length = struct.unpack_from("<H", raw, 64)[0]
        return {"name": raw[:max(name_length - 2, 0)].decode("utf-16-le"),
                "start": struct.unpack_from("<I", raw, 116)[0],
                "size": struct.unpack_from("<Q", raw, 120)[0]}

    def stream_places(self, name):
        """The file offset of every byte of the stream, in order."""
        for index in range(len(self.directory) // 128):
            found = self.entry(index)
            if found["name"] == name:
                break
        else:
            sys.exit(f"msi-summary: no stream {name!r}")
        places = []
        if found["size"] < self.cutoff:
            per_sector = self.sector_size // self.mini_size
            for mini in self.chain(found["start"], self.mini_fat):
                at = mini * self.mini_size
                base = self.offset(self.mini_stream[at // self.sector_size]) + at % self.sector_size
                places += range(base, base + self.mini_size)
                assert per_sector >= 1
        else:
            for sector in self.chain(found["start"]):
                places += range(self.offset(sector), self.offset(sector) + self.sector_size)
        return places[:found["size"]]


def properties(stream):
    """(pid, type, offset of the value) of the first property set's
    properties, the offset counted from the stream's start."""
    section = struct.unpack_from("<I", stream, 28 + 16)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        kind = struct.unpack_from("<H", stream, section + at)[0]
        yield pid, kind, section + at + 4


def main():
    path, language, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = bytearray(open(path, "rb").read())
    places = CompoundFile(bytes(data)).stream_places("\x05SummaryInformation")
    stream = bytearray(data[p] for p in places)

    filetime = struct.pack("<Q", (epoch + 11644473600) * 10_000_000)
    code_at = None
    for pid, kind, at in properties(stream):
        if kind == VT_LPSTR and pid in (PID_TEMPLATE, PID_REVNUMBER):
            size = struct.unpack_from("<I", stream, at)[0]
            value = stream[at + 4:at + 4 + size].rstrip(b"\0").decode("ascii")
            if pid == PID_TEMPLATE:
                platform = value.split(";")[0]
                new = f"{platform};{language}"
                if len(new) != len(value):
                    sys.exit(f"msi-summary: the template {value!r} cannot become {new!r} in place")
                stream[at + 4:at + 4 + len(new)] = new.encode("ascii")
            else:
                if len(value) != 38:
                    sys.exit(f"msi-summary: the package code {value!r} is not a braced GUID")
                code_at = at + 4
                stream[code_at:code_at + 38] = b"{" + b"0" * 36 + b"}"
        elif kind == VT_FILETIME and pid in (PID_LASTPRINTED, PID_CREATE_DTM, PID_LASTSAVE_DTM):
            stream[at:at + 8] = filetime
    if code_at is None:
        sys.exit("msi-summary: the summary information holds no package code")

    for place, byte in zip(places, stream):
        data[place] = byte
    code = "{" + str(uuid.uuid5(PACKAGE_CODES, hashlib.sha256(data).hexdigest())).upper() + "}"
    for i, byte in enumerate(code.encode("ascii")):
        data[places[code_at + i]] = byte
    open(path, "wb").write(data)


if __name__ == "__main__":
    main()
