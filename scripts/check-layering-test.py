#!/usr/bin/env python3
"""Shows that check-layering.py fails on what it must and passes on the tree.

Each case plants a violation (or something allowed) in a temporary copy of the
system folders, or in a temporary object with its own compile_commands.json,
and runs the check on that copy. Nothing is planted in the tree itself.

usage: check-layering-test.py [--source DIR] [--cxx COMPILER]
  --source DIR    the tree whose system folders are copied (default: this repository)
  --cxx COMPILER  compiles the planted objects (default: c++)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check-layering.py")
sys.path.insert(0, HERE)
import importlib.util  # noqa: E402

_spec = importlib.util.spec_from_file_location("check_layering", CHECK)
check_layering = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layering)

# Source plants: (name, file, text appended, expect failure, what the output must name).
SOURCE_CASES = [
    ("host header in a source", "core/data/Rin.cpp", "#include <sqlite3.h>\n", True,
     ["core/data/Rin.cpp:", "includes host header <sqlite3.h>"]),
    ("host header in a new header", "ui/Planted.h", "#pragma once\n#include <filesystem>\n", True,
     ["ui/Planted.h:2:", "<filesystem>"]),
    ("SDL header", "articles/data/HitList.cpp", '#include "SDL2/SDL.h"\n', True,
     ["articles/data/HitList.cpp:", '"SDL2/SDL.h"']),
    ("system header family", "core/app/TextFile.cpp", "#include <sys/stat.h>\n", True,
     ["core/app/TextFile.cpp:", "<sys/stat.h>"]),
    ("FreeType by macro", "core/app/TextFile.cpp", "#include FT_FREETYPE_H\n", True,
     ["core/app/TextFile.cpp:", "FT_FREETYPE_H"]),
    ("layer internal", "core/data/HitList.h", '#include "platform/dao/src/sqlite_db.h"\n',
     True, ["core/data/HitList.h:", "layer-internal platform/dao/src/sqlite_db.h"]),
    ("layer internal by a relative path", "core/app/TextFile.cpp",
     '#include "../../platform/fs/src/host_io.h"\n', True,
     ["core/app/TextFile.cpp:", "layer-internal platform/fs/src/host_io.h"]),
    ("layer's test helper", "core/data/Rin.cpp", '#include "platform/dao/testing/engine_sql.h"\n',
     True, ["core/data/Rin.cpp:", "platform/dao/testing/engine_sql.h"]),
    ("pl::host", "core/app/DiscFile.cpp",
     "static int Planted() { return pl::host::CloseFile(3); }\n", True,
     ["core/app/DiscFile.cpp:", "uses pl::host"]),
    # What the check leaves alone.
    ("host header in a test", "core/data/tests/planted_test.cpp",
     "#include <sqlite3.h>\n#include <unistd.h>\n", False, []),
    ("host header in a fuzz target", "articles/data/fuzz/planted.cpp", "#include <unistd.h>\n",
     False, []),
    ("includes in comments", "core/data/Rin.cpp",
     "// #include <sqlite3.h>\n/* #include <unistd.h>\n   pl::host::X */\n", False, []),
    ("a string naming pl::host", "core/data/Rin.cpp",
     'static const char* kPlanted = "pl::host";\n', False, []),
    ("a public layer header", "core/data/Rin.cpp", '#include "platform/fs/fileapi.h"\n', False,
     []),
]

PLANTED_CALLS = """\
extern "C" int open(const char*, int, ...);
extern "C" char* getenv(const char*);
extern "C" int sqlite3_open(const char*, void**);
extern "C" int inflateInit2_(void*, int, const char*, int);
int Planted() {
    void* db = nullptr;
    return open("x", 0) + (getenv("HOME") ? 1 : 0) + sqlite3_open("x", &db) +
           inflateInit2_(nullptr, 15, "1", 0);
}
"""
PLANTED_FILESYSTEM = """\
#include <filesystem>
bool Planted() { return std::filesystem::exists("x"); }
"""
CLEAN_OBJECT = """\
extern "C" unsigned long strlen(const char*);
unsigned long Planted(const char* s) { return strlen(s) * 2; }
"""

# Object plants: (name, source file, its text, expect failure, what the output must name).
OBJECT_CASES = [
    ("host calls in an object", "core/app/Planted.cpp", PLANTED_CALLS, True,
     ["core/app/Planted.cpp: calls host function open", "host function getenv",
      "host function sqlite3_open", "host function inflateInit2_"]),
    ("std::filesystem in an object", "search/Planted.cpp", PLANTED_FILESYSTEM, True,
     ["search/Planted.cpp: calls host function std::filesystem::", "<filesystem>"]),
    ("a clean object", "core/app/Planted.cpp", CLEAN_OBJECT, False, []),
    ("host calls in a test's object", "core/app/tests/planted_test.cpp", PLANTED_CALLS, False,
     []),
    ("getenv in search/keyword", "search/keyword/planted.cpp",
     'extern "C" char* getenv(const char*);\nbool Planted() { return getenv("VMPATH"); }\n',
     True, ["search/keyword/planted.cpp: calls host function getenv"]),
]


def run_check(source, build=None):
    args = [sys.executable, CHECK, "--source", source]
    args += ["--build", build] if build else ["--no-objects"]
    run = subprocess.run(args, capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def judge(name, rc, output, expect_failure, must_name):
    problems = []
    if expect_failure and rc != 1:
        problems.append(f"expected the check to fail (exit 1), it exited {rc}")
    if not expect_failure and rc != 0:
        problems.append(f"expected the check to pass, it exited {rc}")
    for text in must_name:
        if text not in output:
            problems.append(f"the output does not name {text!r}")
    if problems:
        print(f"FAILED: {name}: " + "; ".join(problems))
        print("  output: " + output.strip().replace("\n", "\n          "))
        return False
    print(f"ok: {name}")
    return True


def copy_system_folders(source, target):
    for folder in check_layering.SYSTEM_FOLDERS:
        if os.path.isdir(os.path.join(source, folder)):
            shutil.copytree(os.path.join(source, folder), os.path.join(target, folder),
                            symlinks=True)


def main(argv):
    source, cxx = os.path.dirname(HERE), "c++"
    i = 0
    while i < len(argv):
        if argv[i] in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        if argv[i] in ("--source", "--cxx") and i + 1 < len(argv):
            if argv[i] == "--source":
                source = argv[i + 1]
            else:
                cxx = argv[i + 1]
            i += 2
            continue
        print(f"check-layering-test: unknown argument {argv[i]}", file=sys.stderr)
        return 2

    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="ov-layering-") as tmp:
        tree = os.path.join(tmp, "tree")
        os.makedirs(tree)
        copy_system_folders(source, tree)

        rc, output = run_check(tree)
        ok = judge("the copy of the tree passes", rc, output, False, [])
        passed, failed = passed + ok, failed + (not ok)

        for name, rel, text, expect_failure, must_name in SOURCE_CASES:
            path = os.path.join(tree, rel)
            before = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "a", encoding="utf-8") as f:
                f.write(text)
            rc, output = run_check(tree)
            if before is None:
                os.remove(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(before)
            ok = judge(name, rc, output, expect_failure, must_name)
            passed, failed = passed + ok, failed + (not ok)

        # Objects: an empty tree beside a build folder of its own.
        for name, rel, text, expect_failure, must_name in OBJECT_CASES:
            case = tempfile.mkdtemp(dir=tmp)
            src, build = os.path.join(case, "tree"), os.path.join(case, "build")
            os.makedirs(os.path.join(src, os.path.dirname(rel)))
            os.makedirs(build)
            with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                f.write(text)
            command = [cxx, "-std=c++20", "-c", os.path.join(src, rel), "-o", "planted.o"]
            compiled = subprocess.run(command, cwd=build, capture_output=True, text=True)
            if compiled.returncode != 0:
                print(f"FAILED: {name}: cannot compile the planted object: {compiled.stderr}")
                failed += 1
                continue
            with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
                json.dump([{"directory": build, "file": os.path.join(src, rel),
                            "command": " ".join(command)}], f)
            rc, output = run_check(src, build)
            ok = judge(name, rc, output, expect_failure, must_name)
            passed, failed = passed + ok, failed + (not ok)

        # An object the build did not make is not taken as clean.
        case = os.path.join(tmp, "unbuilt")
        os.makedirs(os.path.join(case, "tree", "core"))
        os.makedirs(os.path.join(case, "build"))
        open(os.path.join(case, "tree", "core", "Unbuilt.cpp"), "w").close()
        with open(os.path.join(case, "build", "compile_commands.json"), "w") as f:
            json.dump([{"directory": os.path.join(case, "build"),
                        "file": os.path.join(case, "tree", "core", "Unbuilt.cpp"),
                        "command": "c++ -c ../tree/core/Unbuilt.cpp -o Unbuilt.o"}], f)
        rc, output = run_check(os.path.join(case, "tree"), os.path.join(case, "build"))
        ok = judge("an object not built", rc, output, True, ["core/Unbuilt.cpp: has no object"])
        passed, failed = passed + ok, failed + (not ok)

    print(f"layering check: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
