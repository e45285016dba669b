#!/usr/bin/env python3
"""Lists the runner's hook tables: every function pointer a table holds, who fills it and who calls it.

A hook table is a struct of function pointers in runner/ or platform/ that a folder declares and
another folder fills (runner/value/memory/runtime_hooks.h is the model); a file-level function pointer
variable (`void (*g_name)() = nullptr;`, or one of a function pointer alias's type, plain or
atomic) counts as a table of one. For each entry the script finds
the files that assign it (fill) and the files that read it (call), among the files that name the
table's struct or accessor, and prints them with their folders' floors (floor_table.py's table).

An entry is a true inversion when some folder that fills it stands above the table's folder (or,
in a layered folder, above the table's layer): the table's floor cannot name the target. An entry filled only on its own floor or below, or only by
tests, or by nobody, needs no hook. `--summary` prints the counts by table and by kind; `--list`
every entry. The figures are what the architecture page's hook table list quotes.

`--check-page` holds the architecture page's list of tables (the table under "The tables, floor by
floor" in docs/architecture/floors-and-hooks.md) against the tree: every table with a true
inversion must have its row, named by its header, with as many entries as the table holds, and
every row must name such a table. It fails on a row missing, a row whose count is not the table's,
and a row for a table that is gone or needs no hook now, and says which entries it counted. Where
the page quotes the figures (the rows "entries across folders or layers", "of them in the runtime
table", "of them in the other tables", "entries that need no hook", "entries inside one folder"),
the last column of each must be the tree's figure.
"""
import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_floors  # noqa: E402

TOPS = ("runner", "platform", "game", "tests", "bench", "tools")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
STRUCT = re.compile(r"^\s*struct\s+(\w+)\s*\{")
FN_MEMBER = re.compile(r"\(\s*\*\s*(\w+)\s*\)\s*\(")
ATOMIC_FN_MEMBER = re.compile(r"std::atomic<[^>]*\(\s*\*\s*\)[^>]*>\s*(\w+)")
ALIAS_FN = re.compile(r"\busing\s+(\w+)\s*=\s*[^;]*\(\s*\*\s*\)\s*\(")
GLOBAL_FN = re.compile(r"^(?:static\s+)?[\w:<>\s\*]+?\(\s*\*\s*(g_\w+)\s*\)\s*\([^;]*\)\s*=\s*nullptr\s*;")


def is_test(path):
    base = os.path.basename(path)
    return path.startswith(("tests/", "bench/")) or re.search(r"_(test|fuzz|bench)[\w]*\.(cpp|h)$", base) is not None


def read_tree(root):
    files = {}
    for top in TOPS:
        for dirpath, _dirs, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SUFFIXES):
                    full = os.path.join(dirpath, name)
                    rel = os.path.relpath(full, root)
                    with open(full, encoding="utf-8", errors="replace") as f:
                        files[rel] = f.read()
    return files


def struct_body(text, start):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def top_level_lines(body):
    """The struct body's lines at its own depth (nested braces dropped)."""
    out, depth, line = [], 0, []
    for ch in body[1:]:
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
        elif depth == 0:
            line.append(ch)
            if ch == ";":
                out.append("".join(line))
                line = []
    return out


def find_tables(files):
    aliases = set()
    structs = {}  # name -> (header, body)
    for path, text in files.items():
        if is_test(path) or not path.startswith(("runner/", "platform/")):
            continue
        aliases.update(ALIAS_FN.findall(text))
        for m in re.finditer(r"^\s*struct\s+(\w+)\s*\{", text, re.M):
            structs.setdefault(m.group(1), (path, struct_body(text, m.end() - 1)))

    def entries(name, seen=()):
        _path, body = structs[name]
        body = re.sub(r"//[^\n]*", "", body)
        found = []
        for line in top_level_lines(body):
            code = line.split("//")[0]
            if "static" in code:
                continue
            m = FN_MEMBER.search(code) or ATOMIC_FN_MEMBER.search(code)
            if m:
                found.append(m.group(1))
                continue
            m = re.match(r"\s*(?:const\s+)?(\w+)\s+(\w+)\s*(?:=[^;]*)?;", code)
            if m and m.group(1) in aliases:
                found.append(m.group(2))
            elif m and m.group(1) in structs and m.group(1) not in seen:
                found.extend(m.group(2) + "." + e for e in entries(m.group(1), seen + (name,)))
        return found

    tables = {}
    for name, (path, _body) in structs.items():
        if not re.search(r"(Hooks|Steps|Upcalls|Callbacks|CollectorView)$", name):
            continue
        names = entries(name)
        if names:
            tables[name] = (path, names)
    alias_global = re.compile(r"^(?:static\s+)?(?:std::atomic<\s*(?:bw::)?(\w+)\s*>|(?:bw::)?(\w+))\s+(g_\w+)\s*"
                              r"(?:=\s*nullptr|\{\s*(?:nullptr)?\s*\})\s*;")
    for path, text in files.items():
        if is_test(path) or not path.startswith(("runner/", "platform/")):
            continue
        for line in text.splitlines():
            m = GLOBAL_FN.match(line)
            if m:
                tables[m.group(1)] = (path, [m.group(1)])
                continue
            m = alias_global.match(line)
            if m and (m.group(1) or m.group(2)) in aliases:
                tables[m.group(3)] = (path, [m.group(3)])
    return tables


def accessor_names(files, table, header):
    """Names that lead to the table: the struct, its accessor functions and its variables."""
    text = files[header]
    names = {table}
    for m in re.finditer(r"\b" + table + r"\s*&?\s*\*?\s*(\w+)\s*\(", text):
        names.add(m.group(1))
    for m in re.finditer(r"\b" + table + r"\s+(g_\w+)", text):
        names.add(m.group(1))
    return names


def setters(files, table, header):
    """Functions that replace the table (or the one pointer) with what the caller hands them."""
    names = set()
    for path in (header, header[:-2] + ".cpp" if header.endswith(".h") else header):
        text = files.get(path, "")
        for m in re.finditer(r"\b(\w*Set\w*)\s*\(([^{;]*)\)\s*\{([^}]*)\}", text):
            name, params, body = m.groups()
            if table in params or (table.startswith("g_") and re.search(r"\b" + table + r"\s*(=[^=]|\.store\()", body)):
                names.add(name)
    return names


def reference_accessors(files, table, header):
    """Functions that hand out the one pointer by reference (`Handler& Name() { return g_x; }`):
    a caller assigning `Name() = ...` fills it."""
    names = set()
    if table.startswith("g_"):
        for m in re.finditer(r"\w+\s*&\s*(\w+)\s*\(\s*\)\s*\{\s*return\s+[\w:]*\b" + table + r"\s*;",
                             files.get(header, "")):
            names.add(m.group(1))
    return names


def forwarded_fills(files, path):
    """Who fills through a file that calls a table's setter: the file itself, unless it is a
    forwarder, one whose header declares setters that take a table from their caller (a pointer
    or reference to a const struct, like an interface's VxAL_SetMutexFunctions). A forwarder
    installs only what its callers hand it, so its callers are the fillers."""
    own = path[:-4] + ".h" if path.endswith(".cpp") else None
    declared = re.findall(r"\b(\w*Set\w*)\s*\(\s*const\s+\w+\s*[*&]", files.get(own, "")) if own else []
    if not declared:
        return {path}
    call = re.compile(r"\b(" + "|".join(sorted(set(declared))) + r")\s*\(")
    names = sorted(set(declared))
    return {p for p, text in files.items()
            if p not in (path, own) and any(n in text for n in names) and call.search(text)}


def uses(files, table, header, entry):
    """(fill files, call files) of one entry."""
    leads = accessor_names(files, table, header)
    last = entry.split(".")[-1]
    fill, call = set(), set()
    setter_names = setters(files, table, header)
    if setter_names:
        setter = re.compile(r"\b(" + "|".join(sorted(setter_names)) + r")\s*\(")
        for path, text in files.items():
            if (path != header and path != header[:-2] + ".cpp" and any(s in text for s in setter_names)
                    and setter.search(text)):
                fill.update(forwarded_fills(files, path))
    if "." in entry:
        # A nested table is filled whole as often as entry by entry.
        parent = entry.split(".")[0]
        parent_assign = re.compile(r"[.>]\s*" + re.escape(parent) + r"\s*=[^=]")
        for path, text in files.items():
            if parent not in text:
                continue
            if (path == header or re.search(r"\b" + table + r"\b", text)) and parent_assign.search(text):
                fill.add(path)
    for accessor in reference_accessors(files, table, header):
        assigned = re.compile(r"\b" + accessor + r"\s*\(\s*\)\s*=[^=]")
        named = re.compile(r"\b" + accessor + r"\s*\(\s*\)")
        for path, text in files.items():
            if path == header or path.endswith(".h") or accessor not in text:
                continue
            if assigned.search(text):
                fill.add(path)
            elif named.search(text):
                call.add(path)
    lead = re.compile(r"\b(" + "|".join(sorted(leads)) + r")\b")
    assign = re.compile(r"[.>]\s*" + re.escape(last) + r"\s*=[^=]|^\s*\." + re.escape(last) + r"\s*=[^=]|\b" +
                        re.escape(last) + r"\s*=\s*[&\[]", re.M)
    read = re.compile(r"[.>]\s*" + re.escape(last) + r"\b(?!\s*=[^=])")
    for path, text in files.items():
        if table.startswith("g_"):
            if path != header:
                continue
            for line in text.splitlines():
                if re.search(r"\b" + table + r"\b\s*=[^=]", line) and "nullptr;" not in line.split("=")[-1]:
                    if not setter_names:
                        fill.add(path)
                elif re.search(r"\b" + table + r"\b", line) and not GLOBAL_FN.match(line):
                    call.add(path)
            continue
        # The plain names first: the pattern's own search is slow over the whole tree.
        if path != header and not (any(n in text for n in leads) and lead.search(text)):
            continue
        code = re.sub(r"//[^\n]*", "", text)
        if assign.search(code):
            fill.add(path)
        if read.search(code):
            call.add(path)
    return fill, call


def floor_of(path):
    folder = check_floors.folder_of(path)
    return folder, check_floors.FLOORS.get(folder)


def rank_of(path):
    """(floor, layer) of a path: a layered folder's layers rank inside its floor."""
    folder, floor = floor_of(path)
    if floor is None:
        return (99, 0)
    layer = check_floors.layer_of(path)
    return (floor, layer[1] if layer else 0)


def stands_above(path, header):
    """Whether path stands on a higher floor than header, or on a higher layer of the same layered
    folder (layers of different folders on one floor do not rank against each other)."""
    (floor, layer), (header_floor, header_layer) = rank_of(path), rank_of(header)
    if floor != header_floor:
        return floor > header_floor
    same = check_floors.layered_folder(path) == check_floors.layered_folder(header) is not None
    return same and layer > header_layer


def classify(header, fill, call):
    product_fill = [p for p in fill if not is_test(p)]
    if not product_fill:
        return "unfilled" if not fill else "test-only"
    above = [p for p in product_fill if stands_above(p, header)]
    if not above:
        return "same-floor"
    product_call = [p for p in call if not is_test(p) and p not in fill]
    lowest_fill = min(rank_of(p) for p in above)
    if product_call and all(rank_of(p) >= lowest_fill for p in product_call):
        return "called-by-filler-only"
    return "inversion"


PAGE = os.path.join("docs", "architecture", "floors-and-hooks.md")
PAGE_SECTION = "### The tables, floor by floor"
# A row's table cell names the header last, in backticks inside brackets: "`bw::Base_FrameHooks()`
# (`runner/base/frame_hooks.h`)"; the page may give a header by its base name alone.
PAGE_HEADER = re.compile(r"\(`([\w/.]+\.(?:h|cpp))`\)\s*$")


def stem(path):
    """A header or source by its base name without the suffix: a table of one pointer lives in a
    .cpp whose .h the page names."""
    return os.path.splitext(os.path.basename(path))[0]


def page_rows(text):
    """{stem: (entries, row text)} of the page's table of tables; a malformed row is a fault."""
    rows, faults = {}, []
    lines = text.splitlines()
    if PAGE_SECTION not in lines:
        return rows, [f"hook page: no section \"{PAGE_SECTION}\""]
    for line in lines[lines.index(PAGE_SECTION) + 1:]:
        if line.startswith("#"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not line.startswith("|") or len(cells) < 3 or not cells[0].isdigit():
            continue
        m = PAGE_HEADER.search(cells[1])
        if not m or not cells[2].isdigit():
            faults.append(f"hook page: row \"{cells[1]}\" names no header in (`...`) or no count")
            continue
        key = stem(m.group(1))
        count, _ = rows.get(key, (0, None))
        rows[key] = (count + int(cells[2]), cells[1])
    return rows, faults


def page_faults(page_text, found):
    """What the page's rows get wrong: found is [(header, table, entries, kinds)] for every table."""
    rows, faults = page_rows(page_text)
    tree = {}
    for header, table, entries, kinds in found:
        if "inversion" not in kinds:
            continue
        count, names = tree.get(stem(header), (0, []))
        tree[stem(header)] = (count + len(entries), names + [f"{table}.{e}" for e in entries])
    for key, (count, names) in sorted(tree.items()):
        if key not in rows:
            faults.append(f"hook page misses the table of {key} ({count} entries: {', '.join(names)})")
        elif rows[key][0] != count:
            faults.append(f"hook page gives {rows[key][0]} entries for {rows[key][1]}; the tree has {count}: "
                          + ", ".join(names))
    for key, (_count, cell) in sorted(rows.items()):
        if key not in tree:
            faults.append(f"hook page lists {cell}, which holds no true inversion in the tree")
    return faults


# The page's rows of figures, by the start of their first cell, and the figure each quotes in its
# last column (the tree as it stands).
FIGURE_ROWS = (
    ("entries across folders or layers", "across"),
    ("of them in the runtime table", "runtime"),
    ("of them in the other tables", "others"),
    ("entries that need no hook", "needless"),
    ("entries inside one folder", "inside"),
)


def figure_faults(page_text, figures):
    """The page's quoted figures that are not the tree's: figures maps FIGURE_ROWS' keys to counts."""
    faults = []
    for line in page_text.splitlines():
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        for prefix, key in FIGURE_ROWS:
            if not cells[0].startswith(prefix):
                continue
            m = re.match(r"\**(\d+)", cells[-1])
            if m is None:
                faults.append(f"hook page: the figure \"{cells[0]}\" has no number in its last column")
            elif int(m.group(1)) != figures[key]:
                faults.append(f"hook page quotes {m.group(1)} for \"{cells[0]}\"; the tree has {figures[key]}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..")))
    parser.add_argument("--list", action="store_true", help="every entry with its fills and calls")
    parser.add_argument("--check-page", action="store_true",
                        help="fail when the architecture page's list of tables is not the tree's")
    args = parser.parse_args()
    files = read_tree(args.root)
    tables = find_tables(files)
    kinds = collections.Counter()
    by_table = []
    found = []
    for table, (header, entries) in sorted(tables.items(), key=lambda t: (floor_of(t[1][0])[1] or 0, t[1][0], t[0])):
        counts = collections.Counter()
        for entry in entries:
            fill, call = uses(files, table, header, entry)
            kind = classify(header, fill, call)
            counts[kind] += 1
            kinds[kind] += 1
            if args.list:
                folders = lambda ps: ",".join(sorted({(check_floors.folder_of(p) or p.split("/")[0]) + ("(t)" if is_test(p) else "") for p in ps}))
                print(f"  {table}.{entry} [{kind}] fill: {folders(fill) or '-'} call: {folders(call - {header}) or '-'}")
        by_table.append((header, table, len(entries), counts))
        found.append((header, table, entries, counts))
    for header, table, n, counts in by_table:
        print(f"{n:3d} {table:24s} {header}  " + " ".join(f"{k}={v}" for k, v in sorted(counts.items())))
    total = sum(n for _h, _t, n, _c in by_table)
    print(f"{total} hook pointers in {len(by_table)} tables: " + ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())))
    # Entries filled only inside their own folder keep the folder's files calling one way; the
    # rest carry calls between folders (or a layered folder's layers).
    inside = sum(c["same-floor"] for _h, _t, _n, c in by_table)
    across = total - inside
    runtime = sum(n for h, _t, n, _c in by_table if h == "runner/value/memory/runtime_hooks.h")
    needless = across - kinds["inversion"]
    print(f"across folders or layers: {across} ({runtime} in the runtime table, {across - runtime} in the others); "
          f"true inversions {kinds['inversion']}, needing no hook {needless}; inside one folder: {inside}")
    if args.check_page:
        with open(os.path.join(args.root, PAGE), encoding="utf-8") as f:
            text = f.read()
        figures = {"across": across, "runtime": runtime, "others": across - runtime, "needless": needless,
                   "inside": inside}
        faults = page_faults(text, found) + figure_faults(text, figures)
        for fault in faults:
            print(fault, file=sys.stderr)
        print(f"hook page: {'ok' if not faults else str(len(faults)) + ' faults'} ({PAGE})")
        if faults:
            sys.exit(1)


if __name__ == "__main__":
    main()
