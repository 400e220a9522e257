#!/usr/bin/env python3
"""Runs clang-tidy with the project's .clang-tidy over every source file of a build.

A file found clean is remembered under ~/.cache/kestrova/clang-tidy/, keyed by what
decides its findings: clang-tidy and its configuration, the file's compile command, the
file itself and every header of the project it includes (from the build's own record of
each object's headers), and the versions of the system's libraries it includes. A file
whose key is remembered is not analysed again; any change to one of them analyses it anew.

The keys of the files clean when the project was last committed are kept beside this
script (clang_tidy_clean.txt), so that a fresh machine with Debian 12's packages analyses
only what changed since; --record rewrites that list after a clean run.

    clang_tidy.py [--record] SOURCE BUILD
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

FOLDERS = re.compile(r"(data|formats|grid|auction|clock|storage|model|ui|app|bench|tests)/.*\.cpp$")
# The system's headers change only with these packages.
PACKAGES = ["clang-tidy-14", "qt6-base-dev", "libgtest-dev", "libbenchmark-dev", "libstdc++-12-dev"]


def digest(*parts):
    hashed = hashlib.sha256()
    for part in parts:
        hashed.update(part if isinstance(part, bytes) else part.encode())
        hashed.update(b"\0")
    return hashed.hexdigest()


def read(path):
    with open(path, "rb") as file:
        return file.read()


def headers_of_objects(build):
    """Each object's inputs as ninja recorded them from the compiler's dependency files."""
    output = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    headers, current = {}, None
    for line in output.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":")[0]
            headers[current] = []
        elif line.strip() and current:
            headers[current].append(line.strip())
    return headers


def key_of(entry, source, build, common, headers):
    arguments = shlex.split(entry["command"])
    objects = headers.get(arguments[arguments.index("-o") + 1]) if "-o" in arguments else None
    if objects is None:
        return None  # not built yet: nothing tells which headers it reads
    # Named from the clone's root and the build folder, so that another clone finds the key.
    def relative(text):
        return text.replace(build, "<build>").replace(source, "<source>")
    parts = [common, relative(entry["command"]), relative(entry["file"]), read(entry["file"])]
    # The compiler cache names headers from the build folder; the key names them whole, in
    # an order that does not depend on where the clone is.
    whole = {relative(os.path.normpath(os.path.join(build, header))): os.path.normpath(os.path.join(build, header))
             for header in objects}
    for name in sorted(whole):
        parts.append(name)
        if whole[name].startswith(source + "/") and os.path.isfile(whole[name]):
            parts.append(read(whole[name]))
    return digest(*parts)


def tidy(build, path):
    run = subprocess.run(["clang-tidy", "-p", build, "--quiet", path], capture_output=True, text=True)
    findings = [line for line in (run.stdout + run.stderr).splitlines() if re.search(r"(warning|error):", line)]
    return path, run.returncode == 0 and not findings, findings


def main(source, build, record):
    source, build = os.path.realpath(source), os.path.realpath(build)
    cache = os.path.join(os.environ.get("KESTROVA_CACHE", os.path.expanduser("~/.cache/kestrova")), "clang-tidy")
    os.makedirs(cache, exist_ok=True)
    committed_list = os.path.join(os.path.dirname(os.path.realpath(__file__)), "clang_tidy_clean.txt")
    committed = set(read(committed_list).decode().split()) if os.path.exists(committed_list) else set()
    versions = subprocess.run(["dpkg-query", "-W"] + PACKAGES, capture_output=True, text=True).stdout
    tool = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
    common = digest(tool, versions, read(os.path.join(source, ".clang-tidy")))
    headers = headers_of_objects(build)
    # The project's own sources: not what the build generates (moc's files).
    entries = [e for e in json.load(open(os.path.join(build, "compile_commands.json")))
               if FOLDERS.match(os.path.relpath(e["file"], source)) and not e["file"].startswith(build + "/")]

    # A file built twice (for two targets) has a key for each command.
    keys, to_analyse = {}, []
    for entry in entries:
        key = key_of(entry, source, build, common, headers)
        keys.setdefault(entry["file"], []).append(key)
        if key and (key in committed or os.path.exists(os.path.join(cache, key))):
            continue
        if entry["file"] not in to_analyse:
            to_analyse.append(entry["file"])
    print(f"clang-tidy: {len(keys) - len(to_analyse)} of {len(keys)} files unchanged since found clean; "
          f"analysing {len(to_analyse)}")

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for path, clean, findings in pool.map(lambda path: tidy(build, path), to_analyse):
            if clean:
                for key in filter(None, keys[path]):
                    open(os.path.join(cache, key), "w").close()
            else:
                failed = True
                print("\n".join(sorted(set(findings))) or f"{path}: clang-tidy failed")
    if failed:
        return 1
    if record:
        with open(committed_list, "w") as file:
            file.writelines(f"{key}\n" for key in sorted({key for each in keys.values() for key in each if key}))
    return 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    record = arguments[:1] == ["--record"]
    sys.exit(main(*arguments[record:], record))
