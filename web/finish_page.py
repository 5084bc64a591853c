#!/usr/bin/env python3
"""Writes the download's compressed size and its time on a slow connection into the page."""
import gzip
import pathlib
import sys

out = pathlib.Path(sys.argv[1])
files = ["dustrun.wasm", "dustrun.data", "dustrun.js", "index.html"]
size = sum(len(gzip.compress((out / f).read_bytes(), 9)) for f in files)
slow = 1.6e6 / 8  # bytes a second on a slow mobile connection (1.6 Mbit/s)
page = (out / "index.html").read_text()
page = page.replace("@DOWNLOAD_MB@", f"{size / 1e6:.1f}").replace("@SLOW_SECONDS@", f"{size / slow:.0f}")
(out / "index.html").write_text(page)
print(f"web build: {size / 1e6:.2f} MB compressed in all; {size / slow:.0f} s at 1.6 Mbit/s")
