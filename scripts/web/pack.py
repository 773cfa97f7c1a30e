"""Packs files into a zip archive, the same bytes for the same files: names
as given (relative, in the order given), no time stamps, deflated.
    python3 scripts/web/pack.py ARCHIVE FILE...
Used by scripts/web.sh release."""
import os
import sys
import zipfile

archive, files = sys.argv[1], sys.argv[2:]
with zipfile.ZipFile(archive + ".part", "w") as out:
    for name in files:
        entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        with open(name, "rb") as source:
            out.writestr(entry, source.read(), compresslevel=9)
os.replace(archive + ".part", archive)
