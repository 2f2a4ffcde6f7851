#!/usr/bin/env python3
"""Turns the translation catalogues (po/<language>.po) into the program's tables, a C++ source file.

Usage: catalogues.py OUTPUT.cpp po/en.po [po/xx.po ...]

Each catalogue becomes a table of (context, original, translation) in UTF-8, as the narration speaks
them, and again in code page 437 for every original that is not plain ASCII, as the screen shows them,
so a text is found in whichever form the program holds it. A screen text longer than the width its
translator comment gives ("width N") is an error, and so is one that code page 437 cannot show.
Untranslated and fuzzy entries are left out: the program
falls back to the original for them, and the suite reports them.
"""

import re
import sys
from pathlib import Path

SPOKEN_MARK = "said by the narration"


def unquote(line):
    body = line[line.index('"') + 1 : line.rindex('"')]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def read_catalogue(path):
    """The entries of a PO file: dicts of context, original, translation, comments, flags."""
    entries = []
    entry = None
    field = None

    def finish():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line:
            finish()
            entry, field = None, None
            continue
        if entry is None:
            entry = {"comments": [], "flags": set()}
        if line.startswith("#~"):
            continue  # obsolete
        if line.startswith("#,"):
            entry["flags"].update(flag.strip() for flag in line[2:].split(","))
        elif line.startswith("#.") or line.startswith("# "):
            entry["comments"].append(line[2:].strip())
        elif line.startswith("#"):
            continue
        elif line.startswith("msgctxt"):
            field = "msgctxt"
            entry[field] = unquote(line)
        elif line.startswith("msgid_plural"):
            raise SystemExit(f"{path}: plural forms are not used by this program")
        elif line.startswith("msgid"):
            field = "msgid"
            entry[field] = unquote(line)
        elif line.startswith("msgstr"):
            field = "msgstr"
            entry[field] = unquote(line)
        elif line.startswith('"') and field:
            entry[field] += unquote(line)
    finish()
    return entries


# Python's cp437 codec takes the bytes 1..31 and 127 for control characters; the PC screen shows them as
# glyphs (arrows, card suits), as src/platform/cp437.hpp has them.
LOW_GLYPHS = {ord(glyph): byte for byte, glyph in enumerate("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼", start=1)}
LOW_GLYPHS[ord("⌂")] = 0x7F


def encode_cp437(text):
    return text.translate(LOW_GLYPHS).encode("cp437")


def cpp_literal(data: bytes):
    # Every byte as an octal escape outside printable ASCII, so the table holds any encoding exactly.
    out = []
    for byte in data:
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def field_width(comments):
    for comment in comments:
        match = re.search(r"\bwidth (\d+)\b", comment)
        if match:
            return int(match.group(1))
    return None


def rows_of(path):
    rows = []
    for entry in read_catalogue(path):
        original = entry["msgid"]
        translation = entry.get("msgstr", "")
        if original == "" or translation == "" or "fuzzy" in entry["flags"]:
            continue
        context = entry.get("msgctxt", "")
        spoken = any(SPOKEN_MARK in comment for comment in entry["comments"])
        if not spoken:
            width = field_width(entry["comments"])
            if width is not None and len(translation) > width:
                raise SystemExit(
                    f'{path}: "{translation}" is {len(translation)} wide; its field is {width}'
                )
        forms = [(context.encode(), original.encode(), translation.encode())]
        try:
            cp437 = (context.encode(), encode_cp437(original), encode_cp437(translation))
        except UnicodeEncodeError:
            if not spoken:
                raise SystemExit(f'{path}: "{original}" or its translation is not in code page 437')
            cp437 = None
        if cp437 and cp437 != forms[0]:
            forms.append(cp437)
        rows.extend(forms)
    return rows


def main(argv):
    output, catalogues = Path(argv[1]), [Path(arg) for arg in argv[2:]]
    lines = [
        "// Made by scripts/catalogues.py from the translation catalogues; not to be edited.",
        '#include "platform/catalogues.hpp"',
        "",
        "#include <array>",
        "",
        "namespace problemas {",
        "namespace {",
    ]
    names = []
    for number, path in enumerate(sorted(catalogues)):
        name = f"kCatalogue{number}"
        names.append((path.stem, name))
        rows = rows_of(path)
        lines.append(f"constexpr std::array<CatalogueEntry, {len(rows)}> {name} = {{{{")
        for context, original, translation in rows:
            lines.append(
                f"    {{{cpp_literal(context)}, {cpp_literal(original)}, {cpp_literal(translation)}}},"
            )
        lines.append("}};")
    lines.append(f"constexpr std::array<Catalogue, {len(names)}> kAll = {{{{")
    for code, name in names:
        lines.append(f'    {{"{code}", {name}}},')
    lines.append("}};")
    lines.append("}  // namespace")
    lines.append("")
    lines.append("std::span<const Catalogue> Catalogues() { return kAll; }")
    lines.append("")
    lines.append("}  // namespace problemas")
    text = "\n".join(lines) + "\n"
    if not output.exists() or output.read_text() != text:
        output.write_text(text)


if __name__ == "__main__":
    main(sys.argv)
