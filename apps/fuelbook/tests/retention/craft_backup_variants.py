#!/usr/bin/python3
"""Crafts backup workbooks another program could have written, with openpyxl: only the
two archive sheets the removal reads, each cell written as given. For each variant,
<name>.xlsx beside the page-written samples it starts from.

Usage: /usr/bin/python3 craft_backup_variants.py <samples folder>
"""
import base64
import hashlib
import json
import sys
from pathlib import Path

from openpyxl import Workbook

FULL = ["Chunk", "Chunk count", "JSON"]
FILES = ["Stored path", "Evidence ID", "Original filename", "MIME type", "SHA-256", "Size bytes", "Chunk",
         "Chunk count", "Base64"]


def workbook(path, full_rows, file_rows, full_header=FULL, file_header=FILES):
    book = Workbook()
    book.remove(book.active)
    for title, header, rows in (("Evidence File Archive", file_header, file_rows),
                                ("Full Data Archive", full_header, full_rows)):
        sheet = book.create_sheet(title)
        sheet.append(header)
        for row in rows:
            sheet.append(row)
    book.save(path)


def halves(text):
    middle = len(text) // 2
    return [text[:middle], text[middle:]]


def main(folder):
    folder = Path(folder)
    document = (folder / "small-files.document.json").read_text(encoding="utf-8")
    first, second = halves(document)
    three = (folder / "small-files.files" / "evidence" / "three.pdf").read_bytes()
    one = (folder / "small-files.files" / "notes.txt").read_bytes()

    def file_row(path, data, mime="application/octet-stream", sha=None, size=None, b64=None):
        return [path, "Not linked to document evidence", path.split("/")[-1], mime,
                sha or hashlib.sha256(data).hexdigest(), len(data) if size is None else size, 1, 1,
                base64.b64encode(data).decode() if b64 is None else b64]

    files = [file_row("evidence/three.pdf", three, "application/pdf"), file_row("notes.txt", one)]
    whole = [[1, 2, first], [2, 2, second]]
    variants = {
        # accepted
        "shuffled": ([[2, 2, second], [1, 2, first]], files),
        "plus-two": ([[1, 2, first], ["+2", 2, second]], files),
        "two-point-zero": ([[1, 2.0, first], [2.0, 2, second]], files),
        # refused
        "chunks-1-3-of-2": ([[1, 2, first], [3, 2, second]], files),
        "chunk-minus-two": ([[1, 2, first], ["-2", 2, second]], files),
        "chunk-two-point-five": ([[1, 2, first], ["2.5", 2, second]], files),
        "chunk-number-two-point-five": ([[1, 2, first], [2.5, 2, second]], files),
        "chunk-empty": ([[1, 2, first], ["", 2, second]], files),
        "counts-differ": ([[1, 2, first], [2, 3, second]], files),
        "upper-sha": (whole, [file_row("evidence/three.pdf", three, "application/pdf",
                                       sha=hashlib.sha256(three).hexdigest().upper()), files[1]]),
        "dot-dot-path": (whole, [file_row("a/../b", three), files[1]]),
        "bad-base64": (whole, [file_row("evidence/three.pdf", three, "application/pdf", b64="JVBE="), files[1]]),
        "size-mismatch": (whole, [file_row("evidence/three.pdf", three, "application/pdf", size=4), files[1]]),
    }
    for name, (full_rows, file_rows) in variants.items():
        workbook(folder / f"{name}.xlsx", full_rows, file_rows)
    workbook(folder / "header-twice.xlsx", whole, files, full_header=["Chunk", "Chunk", "JSON"])
    workbook(folder / "header-missing.xlsx", whole, files, full_header=["Chunk", "Chunk count", "Text"])
    # The live document holds 1 where the backup holds 1.0.
    (folder / "integer.document.json").write_text(json.dumps({"schemaVersion": 5, "value": 1}), encoding="utf-8")
    workbook(folder / "one-point-zero.xlsx", [[1, 1, '{"schemaVersion":5,"value":1.0}']], [])
    workbook(folder / "one-point-zero-same.xlsx", [[1, 1, '{"value": 1, "schemaVersion":5}']], [])
    print(f"crafted {len(variants) + 4} backup variants in {folder}")


if __name__ == "__main__":
    main(sys.argv[1])
