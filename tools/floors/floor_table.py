"""The floor table: each folder's floor, the layers of a layered folder, and the folder and layer
a repository path belongs to; with the exceptions lists' reader. The include check
(check_floors.py), the symbol check (floor_symbols.py), the names check and the hook tables all
read it, and it reads nothing of theirs."""
import os

FIXTURES = "tests/fixtures/"

# Folder -> floor. Higher floors may call lower ones; calls that must go up go through a hook table
# that the lower folder owns (runner/value/memory/runtime_hooks.h is the model).
FLOORS = {
    "platform": 0,
    "runner/value": 1,
    "runner/io": 2,
    "runner/base": 3,
    "runner/ds": 3,
    "runner/json": 3,
    "runner/async": 3,
    "runner/desktop": 3,
    "runner/extensions": 3,
    "runner/graphics": 4,
    "runner/audio": 4,
    "runner/sprite": 5,
    "runner/input": 5,
    "runner/net": 5,
    "runner/tiles": 5,
    "runner/layers": 5,
    "runner/draw": 6,
    "runner/instance": 7,
    "runner/room": 8,
    "runner/sequence": 8,
    "runner/builtins": 9,
    "runner/interp": 9,
    "runner/debug": 9,
    "runner/rollback": 9,
    "runner/main": 10,
}

# Folder -> its layer sub-folders, bottom up. A layer may call its own and lower layers; a call that
# must go up goes through a hook table (or an interface) that the lower layer owns.
SUB_FLOORS = {
    "runner/value": ["memory", "strings", "heap", "objects", "entry"],
    "runner/audio": ["mixer", "library", "engine", "builtins"],
    "runner/debug": ["panels", "overlay", "windows", "debugger", "builtins"],
    # A sub-folder of a floor's folder in layers of its own; the folder's other files stand beside it.
    "runner/draw/particles": ["records", "engine", "effects", "builtins"],
}


def folder_of(path):
    """The floor table's folder a repository path belongs to (sub-folders count as their parent;
    a fixture under tests/fixtures/ counts as the folder at its path)."""
    if path.startswith(FIXTURES):
        path = path[len(FIXTURES):]
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform"
    if parts[0] == "runner" and len(parts) > 2:
        return "runner/" + parts[1]
    return None


def layered_folder(path):
    """The SUB_FLOORS folder a path lies in (the longest that holds it), or None."""
    if path.startswith(FIXTURES):
        path = path[len(FIXTURES):]
    found = [k for k in SUB_FLOORS if path.startswith(k + "/")]
    return max(found, key=len) if found else None


def layer_of(path):
    """The layer sub-folder a path of a layered folder lies in: (layer, rank), or None outside one."""
    folder = layered_folder(path)
    if folder is None:
        return None
    layers = SUB_FLOORS[folder]
    if path.startswith(FIXTURES):
        path = path[len(FIXTURES):]
    rest = path[len(folder) + 1:].split("/")
    if len(rest) < 2 or rest[0] not in layers:
        return (folder + "/", -1)  # directly in the folder, or in a sub-folder without a rank
    return (folder + "/" + rest[0], layers.index(rest[0]))


def layer_rank(layer):
    folder = layered_folder(layer + "/x")
    name = layer[len(folder) + 1:]
    layers = SUB_FLOORS[folder]
    return layers.index(name) if name in layers else -1


def load_exceptions(path):
    found = set()
    if not os.path.exists(path):
        return found
    with open(path, encoding="utf-8") as f:
        for text in f:
            text = text.split("#", 1)[0].strip()
            if text:
                found.add(tuple(text.split()))
    return found
