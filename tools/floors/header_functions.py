#!/usr/bin/env python3
"""The free functions the runner's headers define (inline functions and templates), read from the
source: the linker never sees most of them, so the build's objects cannot tell their names.

A light reader, not a compiler: comments, literals and preprocessor lines are blanked, braces are
followed, and a definition is a brace at namespace scope whose statement names a function before
its first parenthesis. Members (defined inside their class or qualified by it), functions in an
unnamed namespace, operators and macros are not free functions and are left out.
"""
import os
import re

import check_floors  # noqa: E402  (test headers)
import floor_table  # noqa: E402  (the folder of a path)

HEADER_SUFFIXES = (".h", ".hpp")  # an .inc is a fragment spliced into a body
NAMESPACE = re.compile(r"(?:^|[\s;{}])(?:inline\s+)?namespace\s*([\w:]*)\s*$")
EXTERN = re.compile(r"(?:^|[\s;{}])extern\s*$")
# A macro call on a line of its own ends a statement: it defines what its expansion defines.
MACRO_LINE = re.compile(r"^[ \t]*[A-Z][A-Z0-9_]*\s*\(.*\)[ \t]*$", re.M)
NOT_FUNCTION = re.compile(r"^\s*(?:template\s*<.*>\s*)?(?:class|struct|union|enum)\b", re.S)
WORD = re.compile(r"[A-Za-z_]\w*")
# Attributes and specifiers with parentheses of their own, dropped before the name is looked for.
DECORATION = re.compile(r"\[\[.*?\]\]|__attribute__\s*\(\(.*?\)\)|\b(?:alignas|decltype)\s*\([^()]*\)", re.S)


def blank(text):
    """text with comments, string and character literals and preprocessor lines replaced by
    spaces, newlines kept, so that positions and lines still match."""
    out = list(text)
    i, n = 0, len(text)

    def wipe(start, end):
        for k in range(start, min(end, n)):
            if out[k] != "\n":
                out[k] = " "

    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while True:
                j = text.find("\n", j)
                if j < 0 or text[j - 1] != "\\":
                    break
                j += 1
            j = n if j < 0 else j
            wipe(i, j)
            i = j
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            wipe(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wipe(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            end = n if end < 0 else end + len(m.group(1)) + 2
            wipe(i, end)
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            wipe(i, j + 1)
            i = j + 1
        else:
            i += 1
    return "".join(out)


def function_of(head):
    """The name a statement head defines as a free function ("Name", or None for a member, an
    operator, a class or an initialiser)."""
    if NOT_FUNCTION.match(head):
        return None
    head = DECORATION.sub(" ", head)
    depth = 0
    for m in re.finditer(r"[A-Za-z_]\w*|[()<>=\[]", head):
        t = m.group(0)
        if t == "<":
            depth += 1
        elif t == ">":
            depth = max(0, depth - 1)
        elif t in "=[" and depth == 0:
            return None  # a variable's initialiser or a lambda
        elif t == "(" and depth == 0:
            before = head[:m.start()].rstrip()
            name = WORD.search(before[::-1])
            if not name or name.start() != 0:
                return None
            word = name.group(0)[::-1]
            rest = before[:len(before) - len(word)].rstrip()
            if rest.endswith(("::", "~")) or word == "operator" or rest.endswith("operator"):
                return None
            return word
    return None


def header_functions(path, text):
    """[(namespaces, name, line)] of the free functions a header's text defines."""
    masked = blank(text)
    found = []
    scopes = []  # "ns:NAME", "extern" or "other"
    start = 0
    macro_ends = {m.end() for m in MACRO_LINE.finditer(masked)}
    for i, c in enumerate(masked):
        if i in macro_ends and all(s != "other" for s in scopes):
            start = i
        if c not in "{};":
            continue
        at_namespace_scope = all(s != "other" for s in scopes)
        if c == "{":
            head = masked[start:i]
            ns = NAMESPACE.search(head)
            if at_namespace_scope and ns:
                scopes.append("ns:" + (ns.group(1) or "(unnamed)"))
            elif at_namespace_scope and EXTERN.search(head):
                scopes.append("extern")
            else:
                if at_namespace_scope:
                    name = function_of(head)
                    if name:
                        namespaces = [part for s in scopes if s.startswith("ns:") for part in s[3:].split("::")]
                        found.append((namespaces, name, text.count("\n", 0, i) + 1))
                scopes.append("other")
        elif c == "}" and scopes:
            scopes.pop()
        if all(s != "other" for s in scopes):
            start = i + 1
    return [f for f in found if "(unnamed)" not in f[0]]


def runner_header_functions(root):
    """{(folder, qualified name)} of the free functions runner/'s headers define."""
    result = set()
    for dirpath, _dirs, files in os.walk(os.path.join(root, "runner")):
        for name in sorted(files):
            if not name.endswith(HEADER_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            folder = floor_table.folder_of(rel)
            if folder is None or check_floors.is_test_header(rel):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for namespaces, function, _line in header_functions(rel, text):
                result.add((folder, "::".join(namespaces + [function])))
    return result
