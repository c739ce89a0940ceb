#!/usr/bin/env python3
"""Shows that check-layering.py fails on what it must and passes on the tree.

Each case plants a violation (or something allowed) in a temporary copy of the
system folders, or in a temporary object with its own compile_commands.json,
and runs the check on that copy. Nothing is planted in the tree itself.

usage: check-layering-test.py [--source DIR] [--cxx COMPILER]
  --source DIR    the tree whose system folders are copied (default: this repository)
  --cxx COMPILER  compiles the planted objects (default: c++)
"""

import concurrent.futures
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
    ("a message's second number name", "media/Planted.h",
     "#pragma once\nenum : unsigned { WM_PLANTED_STOP = 0x0400 + 56, };\n", True,
     ["media/Planted.h:2:", "gives WM_OV_STOP a second name (WM_PLANTED_STOP)"]),
    ("a message's alias", "atlas/Planted.h",
     "#pragma once\nenum : unsigned { WM_PLANTED_NOTE = WM_STICKY_NOTEINFO };\n", True,
     ["atlas/Planted.h:2:", "gives WM_STICKY_NOTEINFO a second name"]),
    # What the check leaves alone.
    ("a window's own message number", "atlas/Planted.h",
     "#pragma once\nenum : unsigned { WM_PLANTED_OWN = 0x0400 + 37, };\n", False, []),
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
    # pl::host without its name spelled out.
    ("pl::host through a using-directive", "core/app/DiscFile.cpp",
     "using namespace pl;\nstatic int Planted() { return host::CloseFile(3); }\n", True,
     ["core/app/DiscFile.cpp:", "namespace pl is open"]),
    ("pl::host inside namespace pl", "ui/Planted.cpp",
     "namespace pl {\nint Planted() { return host::CloseFile(3); }\n}\n", True,
     ["ui/Planted.cpp:2:", "uses pl::host"]),
    ("pl::host through an alias", "core/app/DiscFile.cpp",
     "namespace layer = pl;\nstatic int Planted() { return layer::host::CloseFile(3); }\n", True,
     ["core/app/DiscFile.cpp:", "an alias of pl"]),
    ("a host:: of system code's own", "core/app/DiscFile.cpp",
     "namespace host { int Planted(); }\nstatic int P() { return host::Planted(); }\n", False,
     []),
    # Includes the compiler resolves.
    ("a host header by macro", "core/data/Rin.cpp",
     "#define OV_PLANTED <sqlite3.h>\n#include OV_PLANTED\n", True,
     ["core/data/Rin.cpp:", "include by macro (OV_PLANTED) opens host header sqlite3.h"]),
    ("a layer internal by a built-up macro", "core/app/TextFile.cpp",
     "#define OV_STR(x) #x\n#define OV_PLANT(f) OV_STR(platform/fs/src/f)\n"
     "#include OV_PLANT(file_info.h)\n", True,
     ["core/app/TextFile.cpp:", "opens layer-internal platform/fs/src/file_info.h"]),
    ("a macro that names nothing", "core/data/Rin.cpp", "#include OV_NOT_DEFINED\n", True,
     ["core/data/Rin.cpp:", "does not resolve"]),
    ("a host header by absolute path", "core/data/Rin.cpp", '#include "/usr/include/sqlite3.h"\n',
     True, ["by absolute path", "opens host header sqlite3.h"]),
    ("a layer internal by absolute path", "search/Planted.cpp",
     '#include "{tree}/platform/fs/src/file_info.h"\n', True,
     ["search/Planted.cpp:1:", "opens layer-internal platform/fs/src/file_info.h"]),
    ("#include_next of a host header", "ui/Planted.h", "#pragma once\n#include_next <zlib.h>\n",
     True, ["ui/Planted.h:2:", "#include_next opens host header zlib.h"]),
    ("#include_next of the standard library", "ui/Planted.h",
     "#pragma once\n#include_next <string>\n", False, []),
    # The floors of folders.
    ("a wrong-way folder include", "core/data/Rin.cpp", '#include "ui/controls/DibButton.h"\n',
     True, ["core/data/Rin.cpp:", "includes ui/controls/DibButton.h from ui/, a floor above core/"]),
    ("a subsystem including the program's top", "articles/Planted.cpp",
     '#include "program/app/OVApp.h"\n', True, ["a floor above articles/"]),
    ("a wrong-way include by macro", "core/data/Rin.cpp",
     '#define OV_PLANTED "program/app/OVApp.h"\n#include OV_PLANTED\n', True,
     ["core/data/Rin.cpp:", "include by macro (OV_PLANTED): includes program/app/OVApp.h"]),
    ("the layer including system code", "platform/fs/src/file_info.cpp",
     '#include "core/data/Rin.h"\n', True,
     ["platform/fs/src/file_info.cpp:", "the layer includes core/data/Rin.h, outside platform/"]),
    ("product code including testing/", "ui/Planted.cpp", '#include "testing/temp_dir.h"\n', True,
     ["ui/Planted.cpp:1:", "includes test code testing/temp_dir.h"]),
    ("product code including a subsystem's test folder", "articles/Planted.cpp",
     '#include "search/testing/SearchDisc.h"\n', True,
     ["includes test code search/testing/SearchDisc.h"]),
    ("a subsystem including a neighbour", "search/Planted.cpp",
     '#include "articles/data/RecordBytes.h"\n', False, []),
    ("a test including any floor", "core/data/tests/planted_test.cpp",
     '#include "program/app/OVApp.h"\n#include "testing/temp_dir.h"\n', False, []),
    ("a tool including testing/", "authoring/Planted.cpp", '#include "testing/temp_dir.h"\n',
     False, []),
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

PLANTED_TIME = """\
#include <chrono>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <sys/syscall.h>
long Planted() {
    std::thread waiter([] {});
    waiter.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::time(nullptr) + std::chrono::steady_clock::now().time_since_epoch().count() +
           syscall(SYS_getpid) + usleep(1);
}
"""
PLANTED_PL_HOST = """\
namespace pl::host { int CloseFile(int); }
namespace pl { int Planted() { return host::CloseFile(3); } }
"""

# Object plants: (name, source file, its text, expect failure, what the output must name).
OBJECT_CASES = [
    ("host calls in an object", "core/app/Planted.cpp", PLANTED_CALLS, True,
     ["core/app/Planted.cpp: calls host function open", "host function getenv",
      "host function sqlite3_open", "host function inflateInit2_"]),
    ("std::filesystem in an object", "search/Planted.cpp", PLANTED_FILESYSTEM, True,
     ["search/Planted.cpp: calls host function std::filesystem::", "<filesystem>"]),
    ("the host's clocks, sleeps and threads", "media/Planted.cpp", PLANTED_TIME, True,
     ["host function std::thread::", "host function time", "steady_clock::now",
      "host function syscall", "host function usleep", "host function nanosleep"]),
    ("a call into pl::host", "core/app/Planted.cpp", PLANTED_PL_HOST, True,
     ["host function pl::host::CloseFile"]),
    ("a clean object", "core/app/Planted.cpp", CLEAN_OBJECT, False, []),
    ("host calls in a test's object", "core/app/tests/planted_test.cpp", PLANTED_CALLS, False,
     []),
    ("getenv in search/keyword", "search/keyword/planted.cpp",
     'extern "C" char* getenv(const char*);\nbool Planted() { return getenv("VMPATH"); }\n',
     True, ["search/keyword/planted.cpp: calls host function getenv"]),
]


# Link plants: (name, [(library, folder, its dependencies)], expect failure, what to name).
LINK_CASES = [
    ("a product library linking test code", [
        ("ov_core_x", "core/x", ["ov_testing", "pl_base"]), ("ov_testing", "testing", []),
        ("pl_base", "platform/base", [])], True,
     ["library ov_core_x links ov_testing: includes test code testing/"]),
    ("a product library linking a test folder's library", [
        ("ov_articles_x", "articles/x", ["ov_search_testing"]),
        ("ov_search_testing", "search/testing", [])], True,
     ["library ov_articles_x links ov_search_testing: includes test code search/testing/"]),
    ("a product library linking authoring/", [
        ("ov_program_x", "program/x", ["ov_dbwriter"]), ("ov_dbwriter", "authoring/dbwriter", [])],
     True, ["library ov_program_x links ov_dbwriter", "a floor above program/"]),
    ("the layer linking system code", [
        ("pl_user", "platform/user", ["ov_core_data"]), ("ov_core_data", "core/data", [])], True,
     ["library pl_user links ov_core_data: the layer includes core/data/"]),
    ("libraries keeping to their floors", [
        ("ov_program_x", "program/x", ["ov_search_x", "ov_core_data"]),
        ("ov_search_x", "search/x", ["ov_articles_x"]), ("ov_articles_x", "articles/x", []),
        ("ov_core_data", "core/data", []), ("ov_x_tests", "core/data/tests", ["ov_testing"]),
        ("ov_testing", "testing", ["ov_core_data"])], False, []),
]


def run_check(source, build=None, cxx="c++"):
    args = [sys.executable, CHECK, "--source", source, "--cxx", cxx]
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


def copy_floors(source, target):
    """The code of every floor's folder (data files are left behind)."""
    def data(folder, names):
        return [n for n in names if not n.endswith(check_layering.SOURCE_SUFFIXES)
                and not os.path.isdir(os.path.join(folder, n))]
    for folder in check_layering.FLOORS:
        if os.path.isdir(os.path.join(source, folder)):
            shutil.copytree(os.path.join(source, folder), os.path.join(target, folder),
                            symlinks=True, ignore=data)


def plant_source(tmp, tree, number, cxx, name, rel, text, expect_failure, must_name):
    """Runs the check on a copy of the tree (files linked, the planted one new)."""
    case = os.path.join(tmp, f"source{number}")
    shutil.copytree(tree, case, symlinks=True, copy_function=os.link)
    path = os.path.join(case, rel)
    before = ""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            before = f.read()
        os.remove(path)  # never write through the link into the shared copy
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(before + text.replace("{tree}", case))
    rc, output = run_check(case, cxx=cxx)
    shutil.rmtree(case)
    return name, rc, output, expect_failure, must_name


def plant_object(tmp, cxx, name, rel, text, expect_failure, must_name):
    """An empty tree beside a build folder of its own, with the planted object."""
    case = tempfile.mkdtemp(dir=tmp)
    src, build = os.path.join(case, "tree"), os.path.join(case, "build")
    os.makedirs(os.path.join(src, os.path.dirname(rel)))
    os.makedirs(build)
    with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
        f.write(text)
    command = [cxx, "-std=c++20", "-c", os.path.join(src, rel), "-o", "planted.o"]
    compiled = subprocess.run(command, cwd=build, capture_output=True, text=True)
    if compiled.returncode != 0:
        return name, -1, f"cannot compile the planted object: {compiled.stderr}", True, []
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([{"directory": build, "file": os.path.join(src, rel),
                    "command": " ".join(command)}], f)
    return (name, *run_check(src, build, cxx), expect_failure, must_name)


def plant_links(tmp, name, libraries, expect_failure, must_name):
    """A build folder whose build.ninja links the libraries given as
    (name, folder, [dependencies]), as the generator writes them."""
    case = tempfile.mkdtemp(dir=tmp)
    src, build = os.path.join(case, "tree"), os.path.join(case, "build")
    os.makedirs(src)
    os.makedirs(build)
    lines = []
    for library, folder, deps in libraries:
        order = " ".join(f"cmake_object_order_depends_target_{d}" for d in deps)
        lines.append(f"build cmake_object_order_depends_target_{library}: phony"
                     + (f" || {order}" if order else ""))
        lines.append(f"build {folder}/CMakeFiles/{library}.dir/a.cpp.o: CXX_COMPILER a.cpp || "
                     f"cmake_object_order_depends_target_{library}")
        lines.append(f"  OBJECT_DIR = {folder}/CMakeFiles/{library}.dir")
    with open(os.path.join(build, "build.ninja"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        f.write("[]")
    return (name, *run_check(src, build), expect_failure, must_name)


def unbuilt_object(tmp):
    """An object the build did not make is not taken as clean."""
    case = os.path.join(tmp, "unbuilt")
    os.makedirs(os.path.join(case, "tree", "core"))
    os.makedirs(os.path.join(case, "build"))
    open(os.path.join(case, "tree", "core", "Unbuilt.cpp"), "w").close()
    with open(os.path.join(case, "build", "compile_commands.json"), "w") as f:
        json.dump([{"directory": os.path.join(case, "build"),
                    "file": os.path.join(case, "tree", "core", "Unbuilt.cpp"),
                    "command": "c++ -c ../tree/core/Unbuilt.cpp -o Unbuilt.o"}], f)
    rc, output = run_check(os.path.join(case, "tree"), os.path.join(case, "build"))
    return "an object not built", rc, output, True, ["core/Unbuilt.cpp: has no object"]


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

    with tempfile.TemporaryDirectory(prefix="ov-layering-") as tmp:
        tree = os.path.join(tmp, "tree")
        os.makedirs(tree)
        copy_floors(source, tree)
        jobs = [lambda: ("the copy of the tree passes", *run_check(tree), False, [])]
        jobs += [lambda c=c, n=n: plant_source(tmp, tree, n, cxx, *c)
                 for n, c in enumerate(SOURCE_CASES)]
        jobs += [lambda c=c: plant_object(tmp, cxx, *c) for c in OBJECT_CASES]
        jobs += [lambda c=c: plant_links(tmp, *c) for c in LINK_CASES]
        jobs.append(lambda: unbuilt_object(tmp))
        # Each case has a tree of its own, so they run side by side.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda job: job(), jobs))
    passed = sum(judge(*result) for result in results)
    failed = len(results) - passed
    print(f"layering check: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
