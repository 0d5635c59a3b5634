#!/usr/bin/env python3
"""Counts a meter family's code lines of wiring outside pages and value rules.

    bench/wiring-lines.py src/families/x [more folders...]

A counted line is a line of a .cpp file of the folders (not their
subfolders) that is not blank, not only a comment, not an #include or
#pragma, and not inside the initialiser of a const table. Left out are the
page files (frm<Prefix>_*.cpp, such as frmYX_Base.cpp) and the value rules
(*Scaling*.cpp, *Format*.cpp).

A const table is a declaration that starts with const or constexpr (after
static, inline or extern) and has an initialiser: its first line counts, the
lines after it up to the ';' that ends it do not (the rows of a settings
table, of a register map, of a family's declaration), but for the code of a
lambda inside it: a line that ends a statement (';') or starts with a
control keyword still counts. A function returning such a table counts its
own lines (head, return, closing brace).

Prints each file's count and the total per folder, then the total of all.
With --show first, also prints each counted line as file:line: text.
"""
import os
import re
import sys

PAGE_FILE = re.compile(r"^frm[A-Za-z0-9]+_")
VALUE_RULES = re.compile(r"Scaling|Format")
FUNCTION_HEAD = re.compile(r"^[^=]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^{]*)?\{\s*$")
CODE_IN_TABLE = re.compile(r"^(?:for|if|else|while|do|switch|case|return)\b")
CONST_TABLE = re.compile(r"^(?:(?:static|inline|extern)\s+)*(?:const|constexpr)\b[^;]*(?:=|\{)")


def strip_comments(text):
    """The text with comments blanked out, strings and line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(text[i:j])
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def depth_change(line):
    """Brackets opened minus closed outside string and character literals."""
    code = re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', line)
    return sum(code.count(b) for b in "({[") - sum(code.count(b) for b in ")}]"), code


def count_file(path, show=False):
    with open(path, encoding="utf-8") as f:
        lines = strip_comments(f.read()).split("\n")
    counted = 0
    table_depth = None  # bracket depth inside a const table's statement
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if table_depth is not None:
            change, code = depth_change(line)
            table_depth += change
            if table_depth <= 0 and code.rstrip().endswith(";"):
                table_depth = None
            elif code.rstrip().endswith(";") or CODE_IN_TABLE.match(line):
                counted += 1
                if show:
                    print(f"{path}:{number}: {line}")
            continue
        if not line or line.startswith("#include") or line.startswith("#pragma"):
            continue
        counted += 1
        if show:
            print(f"{path}:{number}: {line}")
        if CONST_TABLE.match(line) and not FUNCTION_HEAD.match(line):
            change, code = depth_change(line)
            # A one-line function returning a const reference closes on
            # its own line: it is code, not the start of a table.
            if change > 0 or not code.rstrip().endswith((";", "}")):
                table_depth = change
    return counted


def wiring_files(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cpp"):
            continue
        if PAGE_FILE.match(name) or VALUE_RULES.search(name):
            continue
        yield os.path.join(folder, name)


def main(folders):
    show = bool(folders) and folders[0] == "--show"
    if show:
        folders = folders[1:]
    if not folders:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    total = 0
    for folder in folders:
        subtotal = 0
        for path in wiring_files(folder):
            n = count_file(path, show)
            subtotal += n
            print(f"{n:6d}  {path}")
        print(f"{subtotal:6d}  {folder} (total)")
        total += subtotal
    if len(folders) > 1:
        print(f"{total:6d}  all")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
