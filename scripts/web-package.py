#!/usr/bin/env python3
"""Packs the assets for the page: packages/menu.{js,data} with what the menu and every level
share (preloaded with the page), and packages/levelN.{js,data} with what only level N uses
(fetched when the level loads). packages/levels.json lists the level packages.

A file belongs to one level when it is reached from that level's scene and from nothing else:
not from another level's scene, not from the menu scene, not from the tables, panel layouts and
UI, and not from a resource path written in the game's code. Everything else is shared, so a
file the scan cannot place is preloaded rather than missing."""
import argparse, json, os, re, shutil, subprocess, sys

FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
QUOTED = re.compile(rb'"((?:[^"\\\n]|\\.){3,200})"')
PRINTABLE = re.compile(rb"([\x20-\x7e]{4,200})")


def walk(root):
    out = []
    for base, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            out.append(os.path.relpath(os.path.join(base, f), root).replace(os.sep, "/"))
    return out


class Assets:
    def __init__(self, roots):
        self.roots = roots  # (mount, folder)
        self.files = {}     # key "mount/rel" -> full path
        self.by_name = {}   # rel, and rel without its extension -> keys
        for mount, folder in roots:
            for rel in walk(folder):
                key = mount + "/" + rel
                self.files[key] = os.path.join(folder, rel)
                stem = rel.rsplit(".", 1)[0] if "." in os.path.basename(rel) else rel
                for name in {rel, stem}:
                    self.by_name.setdefault(name, []).append(key)

    def resolve(self, text):
        text = text.strip().lstrip("/")
        return self.by_name.get(text, [])

    def references(self, key):
        with open(self.files[key], "rb") as f:
            data = f.read()
        pattern = QUOTED if data[:1] in (b"{", b"[") or key.endswith((".json", ".scene", ".prefab")) else PRINTABLE
        found = set()
        for m in pattern.finditer(data):
            for k in self.resolve(m.group(1).decode("latin-1")):
                found.add(k)
        return found

    def closure(self, start):
        seen, todo = set(), list(start)
        while todo:
            k = todo.pop()
            if k in seen:
                continue
            seen.add(k)
            todo.extend(self.references(k) - seen)
        return seen


def code_literals(folders):
    out = set()
    for folder in folders:
        for rel in walk(folder):
            if rel.endswith((".cpp", ".h")):
                with open(os.path.join(folder, rel), "rb") as f:
                    out.update(m.group(1).decode("latin-1") for m in QUOTED.finditer(f.read()))
    return out


def stage(assets, keys, folder):
    shutil.rmtree(folder, ignore_errors=True)
    for k in keys:
        dst = os.path.join(folder, k)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        try:
            os.link(assets.files[k], dst)
        except OSError:
            shutil.copyfile(assets.files[k], dst)


def pack(name, staged, out):
    # Run from the page's folder: the package fetches its data by the path given here.
    site, folder = os.path.split(os.path.abspath(out))
    mounts = [f"{os.path.join(staged, m)}@/{m}" for m in sorted(os.listdir(staged))]
    # Its reminder about -sFORCE_FILESYSTEM (which the program has) is shown only with a failure.
    r = subprocess.run([sys.executable, FILE_PACKAGER, f"{folder}/{name}.data", "--preload", *mounts,
                        f"--js-output={folder}/{name}.js"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True, cwd=site)
    if r.returncode != 0:
        sys.exit(f"packing {name} failed:\n{r.stderr}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--authored", required=True)
    ap.add_argument("--generated", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stage", required=True)
    ap.add_argument("--code", nargs="*", default=[])
    a = ap.parse_args()
    assets = Assets([("assets", a.authored), ("assets-gen", a.generated)])
    scenes = {k.split("/")[-1].rsplit(".", 1)[0]: k for k in assets.files if k.startswith("assets/Scenes/")}
    levels = sorted((n for n in scenes if re.fullmatch(r"level\d+", n)), key=lambda n: int(n[5:]))

    shared_roots = {k for n, k in scenes.items() if n not in levels}
    shared_roots |= {k for k in assets.files if re.match(r"assets(-gen)?/(Jsons|UIPanel|UI|Fonts|Shaders|Atlases)/", k)}
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for text in code_literals(a.code or [os.path.join(root, "game"), os.path.join(root, "engine")]):
        shared_roots.update(assets.resolve(text))
    shared = assets.closure(shared_roots)
    reach = {n: assets.closure([scenes[n]]) - shared for n in levels}
    # A level's baked light is named after its scene, not referenced by it.
    for n in levels:
        reach[n] |= {k for k in assets.files if k.startswith(f"assets-gen/Lightmaps/{n}.")}
    count = {}
    for keys in reach.values():
        for k in keys:
            count[k] = count.get(k, 0) + 1
    own = {n: {k for k in keys if count[k] == 1} for n, keys in reach.items()}
    menu = set(assets.files) - set().union(*own.values()) if own else set(assets.files)

    os.makedirs(a.out, exist_ok=True)
    sizes = {}
    for name, keys in [("menu", menu)] + [(n, own[n]) for n in levels]:
        staged = os.path.join(a.stage, name)
        stage(assets, keys, staged)
        pack(name, staged, a.out)
        sizes[name] = os.path.getsize(os.path.join(a.out, name + ".data"))
    with open(os.path.join(a.out, "levels.json"), "w") as f:
        json.dump(levels, f)
    print("packages: " + ", ".join(f"{n} {s / 1e6:.1f} MB" for n, s in sizes.items()))


if __name__ == "__main__":
    main()
