#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""clang-tidy with the project's .clang-tidy over the source files in the given folders
(alternatives of a regular expression: "snapshot|cli"): any warning in the project's own
code fails the test.

A file found clean is remembered in the machine's cache under a hash of everything its
result depends on: its compile command, the file and every header it includes, each whole
(NOLINT lives in comments) as the build's dependency file lists them, .clang-tidy and
clang-tidy's version. The paths of the source and build folders are taken out first, so
that a fresh clone hits the same entries. Only clean results are kept: a file with a warning
is analysed again every time.

Usage: tidy_check.py SOURCE_DIR BUILD_DIR FOLDERS"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

# Changing how a result is computed or judged? Change this too, so that old entries no
# longer count.
CACHE_FORMAT = b"tidy results 1\n"
STALE_AFTER_DAYS = 60


def cache_folder():
    for base in (os.environ.get("TAVREL_TIDY_CACHE"), "/var/cache/tavrel-editor",
                 os.path.join(os.path.expanduser("~"), ".cache", "tavrel-editor")):
        if not base:
            continue
        folder = os.path.join(base, "tidy-clean")
        try:
            os.makedirs(folder, exist_ok=True)
            if os.access(folder, os.W_OK):
                return folder
        except OSError:
            pass
    return None


def forget_stale(folder):
    limit = time.time() - STALE_AFTER_DAYS * 86400
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        try:
            if os.stat(path).st_mtime < limit:
                os.remove(path)
        except OSError:
            pass


def compile_args(entry):
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def depfile_inputs(entry):
    """The files the last compile read, from the dependency file the compiler wrote beside
    its object (None where there is none: Ninja takes them into its own log)."""
    args = compile_args(entry)
    if "-o" not in args[:-1]:
        return None
    depfile = os.path.join(entry["directory"], args[args.index("-o") + 1] + ".d")
    try:
        with open(depfile, encoding="utf-8") as deps:
            text = deps.read().replace("\\\n", " ")
    except OSError:
        return None
    words = re.findall(r"(?:\\ |[^\s])+", text.split(":", 1)[1] if ":" in text else "")
    return [os.path.join(entry["directory"], word.replace("\\ ", " ")) for word in words]


def preprocessed(entry):
    """The file as the compiler sees it, comments and all, where no dependency file says."""
    args = [arg for arg in compile_args(entry) if arg != "-c"]
    if "-o" in args[:-1]:
        del args[args.index("-o"):args.index("-o") + 2]
    seen = subprocess.run(args + ["-E", "-C"], cwd=entry["directory"], capture_output=True,
                          check=False)
    return seen.stdout if seen.returncode == 0 else None


class Keys:
    """Hashes of what a file's result depends on, each input file read once."""

    def __init__(self, common, stand_ins):
        self.common = common
        self.stand_ins = stand_ins
        self.contents = {}

    def normal(self, data):
        for path, stand_in in self.stand_ins:
            data = data.replace(path, stand_in)
        return data

    def content(self, path):
        if path not in self.contents:
            with open(path, "rb") as file:
                self.contents[path] = hashlib.sha256(file.read()).digest()
        return self.contents[path]

    def of(self, entry):
        digest = hashlib.sha256(self.common)
        digest.update(self.normal(" ".join(compile_args(entry)).encode()) + b"\0")
        inputs = depfile_inputs(entry)
        try:
            if inputs is not None:
                for path in inputs:
                    digest.update(self.normal(path.encode()) + b"\0" + self.content(path))
                return digest.hexdigest()
        except OSError:
            pass  # a header gone since the build: as if there were no dependency file
        seen = preprocessed(entry)
        if seen is None:
            return None  # clang-tidy will say what is wrong
        digest.update(self.normal(seen))
        return digest.hexdigest()


def tidy(build_dir, path):
    run = subprocess.run(["clang-tidy", "--quiet", "-p", build_dir, path],
                         capture_output=True, text=True, check=False)
    return run.returncode, run.stdout + run.stderr


def main():
    source_dir, build_dir, folders = (os.path.realpath(sys.argv[1]),
                                      os.path.realpath(sys.argv[2]), sys.argv[3])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    wanted = re.compile(f"^{re.escape(source_dir)}/({folders})/.*\\.cpp$")
    files = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if wanted.match(path):
            files[path] = entry
    if not files:
        print(f"clang-tidy checked no file in {folders}")
        return 1

    with open(os.path.join(source_dir, ".clang-tidy"), "rb") as config:
        common = (CACHE_FORMAT + subprocess.run(["clang-tidy", "--version"], capture_output=True,
                                                check=True).stdout + config.read())
    # The longer path first: the build folder may lie inside the source folder.
    stand_ins = sorted([(build_dir.encode(), b"@BUILD@"), (source_dir.encode(), b"@SOURCE@")],
                       key=lambda pair: -len(pair[0]))
    keys = Keys(common, stand_ins)
    cache = cache_folder()
    if cache:
        forget_stale(cache)
    workers = os.cpu_count() or 2
    warning = re.compile(f"^{re.escape(source_dir)}/[^ ]+:[0-9]+:[0-9]+: (warning|error):")
    build_prefix = build_dir + "/"

    def check(path):
        key = keys.of(files[path]) if cache else None
        marker = os.path.join(cache, key) if key else None
        if marker and os.path.exists(marker):
            os.utime(marker)
            return path, True, []
        status, said = tidy(build_dir, path)
        found = [line for line in said.splitlines()
                 if warning.match(line) and not line.startswith(build_prefix)]
        if status != 0 and not found:
            found = [f"{path}: clang-tidy failed ({status}):"] + said.splitlines()[-20:]
        if marker and not found:
            with open(marker, "wb"):
                pass
        return path, False, found

    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(check, sorted(files)))
    warnings = [line for _, _, found in results for line in found]
    if warnings:
        print("\n".join(dict.fromkeys(warnings)))
        return 1
    remembered = sum(1 for _, hit, _ in results if hit)
    print(f"clang-tidy: no warnings in {len(results)} files "
          f"({remembered} of them found clean before, with the same inputs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
