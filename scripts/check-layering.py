#!/usr/bin/env python3
"""The boundary between system code and the host, as a check that fails.

System code (the folders in SYSTEM_FOLDERS, their tests/ and fuzz/ aside) sees
the host only through platform/. This fails, naming file and line or symbol,
when system code
  - includes a host header (sqlite3, SDL, zlib, png, jpeglib, ft2build,
    fontconfig, libav*, cairo, cups, unistd, fcntl, sys/*, dirent,
    <filesystem>, ...),
  - includes a layer-internal file (platform/*/src/, platform/*/testing/),
  - uses pl::host, also through a using-directive or inside namespace pl,
  - includes by macro, by absolute path or with #include_next a file that
    breaks one of these rules (such includes are resolved by the compiler
    itself, with the file's own flags from compile_commands.json),
  - or when an object compiled from it has a host symbol among its undefined
    ones (nm -u): sqlite3_*, SDL_*, FT_*, Fc*, inflate*/deflate*, png_*, the
    libc file, environment and process calls (open, read, stat, getenv,
    fopen, fork, ...), the host's clocks, sleeps, threads and syscall(),
    std::filesystem and the file streams, pl::host.
It also checks the floors of folders, for every folder's product code (tests/,
fuzz/ and testing/ folders and the top testing/ are test code):
    platform -> core, resources -> ui -> subsystems -> program
    -> authoring, bench, testing
Product code includes only its own floor and those below it, and never test
code; the layer (platform/) includes nothing outside it. The build's link
graph (build.ninja) holds to the same: no product library depends on a
library of a floor above it, of testing/, of authoring/ or of a test folder.
Objects are found through the build folder's compile_commands.json.
And it fails when product code outside core/mainwin/Messages.h gives one of
the program's messages a second name (a number the shared header names, or
one of its names, assigned to another WM_ name).

usage: check-layering.py [--source DIR] [--build DIR | --no-objects] [--cxx COMPILER]
  --source DIR    the tree to read (default: this repository)
  --build DIR     the build folder whose objects are read (default: build/asan)
  --no-objects    read the sources only
  --cxx COMPILER  resolves unusual includes when there is no build (default: c++)
Exit status 0 when the boundary holds, 1 on a violation, 2 on a usage error.
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SYSTEM_FOLDERS = [
    "core", "ui", "articles", "search", "media", "simulation", "atlas", "dictionary",
    "browse", "online", "connection", "companions", "program",
]
# Test code beside system code may use the host.
EXEMPT_FOLDERS = {"tests", "fuzz", "testing"}

# The floors of the tree, lowest first. Product code includes only its own
# floor and those below; subsystems of one floor may include each other.
FLOORS = {
    "platform": 0,
    "core": 1, "resources": 1,
    "ui": 2,
    "articles": 3, "search": 3, "media": 3, "simulation": 3, "atlas": 3, "dictionary": 3,
    "browse": 3, "online": 3, "connection": 3, "companions": 3,
    "program": 4,
    "authoring": 5, "bench": 5, "testing": 5,
}
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")

# Known exceptions, one place, to be emptied. Each entry: a path prefix, the
# rule it may break ("host header", "layer internal", "pl::host", "host call")
# and the header or symbol (None: any), with why.
KNOWN_EXCEPTIONS = []

# Host headers, matched against the name in #include <...> or "...".
HOST_HEADERS = re.compile(
    r"""^(
        sqlite3(ext)?\.h
      | SDL2?/.* | SDL(_[a-z_]+)?\.h
      | zlib\.h | zconf\.h
      | png\.h | pngconf\.h | libpng\d*/.*
      | jpeglib\.h | jerror\.h | jconfig\.h | jmorecfg\.h | turbojpeg\.h
      | ft2build\.h | freetype2?/.*
      | fontconfig/.*
      | libav[a-z]*/.* | libsw[a-z]*/.*
      | cairo(/.*|[-a-z]*\.h)
      | cups/.*
      | X11/.* | xcb/.*
      | xapian\.h | xapian/.*
      | unistd\.h | fcntl\.h | sys/.* | dirent\.h | filesystem
      | dlfcn\.h | pthread\.h | poll\.h | spawn\.h | termios\.h | pwd\.h | grp\.h
      | glob\.h | fnmatch\.h | ftw\.h | netdb\.h | netinet/.* | arpa/.* | ifaddrs\.h
    )$""",
    re.X,
)

# Undefined symbols that are host calls. C names exactly; prefixes for the
# host libraries; demangled C++ names for the standard library's file access.
HOST_CALLS = {
    # files and folders
    "open", "open64", "openat", "openat64", "creat", "creat64", "close", "read", "write",
    "pread", "pread64", "pwrite", "pwrite64", "readv", "writev", "lseek", "lseek64",
    "fsync", "fdatasync", "ftruncate", "ftruncate64", "truncate", "truncate64",
    "stat", "stat64", "fstat", "fstat64", "lstat", "lstat64", "fstatat", "fstatat64",
    "statx", "__xstat", "__xstat64", "__fxstat", "__fxstat64", "__lxstat", "__lxstat64",
    "__fxstatat", "__fxstatat64", "statvfs", "statvfs64", "fstatvfs", "statfs", "statfs64",
    "access", "faccessat", "euidaccess", "unlink", "unlinkat", "rename", "renameat",
    "renameat2", "remove", "mkdir", "mkdirat", "rmdir", "chdir", "fchdir", "getcwd",
    "realpath", "opendir", "fdopendir", "readdir", "readdir64", "readdir_r", "closedir",
    "rewinddir", "scandir", "scandir64", "nftw", "nftw64", "ftw", "glob", "glob64", "link",
    "linkat", "symlink", "symlinkat", "readlink", "readlinkat", "chmod", "fchmod",
    "fchmodat", "chown", "fchown", "lchown", "utime", "utimes", "utimensat", "futimens",
    "flock", "fcntl", "fcntl64", "ioctl", "dup", "dup2", "dup3", "pipe", "pipe2", "mkfifo",
    "mknod", "mmap", "mmap64", "munmap", "sync", "syncfs",
    "fopen", "fopen64", "freopen", "freopen64", "fdopen", "tmpfile", "tmpfile64", "tmpnam",
    "tempnam", "mkstemp", "mkstemp64", "mkostemp", "mkdtemp", "mktemp",
    "__open_2", "__open64_2", "__openat_2", "__read_chk", "__pread_chk", "__pread64_chk",
    "__getcwd_chk", "__realpath_chk", "__readlink_chk",
    # the environment
    "getenv", "secure_getenv", "setenv", "unsetenv", "putenv", "clearenv", "environ",
    "__environ",
    # processes and libraries
    "system", "popen", "pclose", "fork", "vfork", "execl", "execle", "execlp", "execv",
    "execve", "execvp", "execvpe", "fexecve", "posix_spawn", "posix_spawnp", "wait",
    "waitpid", "waitid", "wait3", "wait4", "kill", "killpg", "getpid", "getppid",
    "dlopen", "dlsym", "dlclose", "dlerror", "pthread_create", "pthread_detach", "pthread_join",
    "pthread_kill", "pthread_cancel", "thrd_create", "syscall", "prctl",
    # the host's clocks and sleeps: the program's clock (platform/kernel/clock.h)
    # is one, virtual under test, so nothing may read or wait on the host's
    "time", "clock", "clock_gettime", "__clock_gettime", "clock_getres", "gettimeofday",
    "ftime", "times", "sleep", "usleep", "nanosleep", "clock_nanosleep", "alarm",
    "setitimer", "getitimer", "timer_create", "timer_settime", "timerfd_create",
    "localtime", "localtime_r", "mktime", "tzset",
    # the network
    "socket", "socketpair", "connect", "bind", "listen", "accept", "accept4", "send",
    "sendto", "sendmsg", "recv", "recvfrom", "recvmsg", "getaddrinfo", "gethostbyname",
    "select", "poll", "ppoll", "epoll_create", "epoll_create1", "epoll_ctl", "epoll_wait",
}
HOST_PREFIXES = re.compile(
    r"""^(
        sqlite3_ | SDL_ | FT_ | Fc[A-Z] | inflate | deflate | png_ | jpeg_ | tj[A-Z]
      | av_ | avformat_ | avcodec_ | avutil_ | sws_ | swr_ | cairo_ | cups | xcb_
      | gz(open|read|write|close|dopen|gets|puts|printf|seek|tell|flush|eof|error)
      | (un)?compress(2|Bound)?$ | crc32 | adler32 | zlibVersion
      | std::filesystem:: | std::__cxx11::filesystem:: | std::experimental::filesystem
      | std::(__cxx11::)?basic_(i|o)?fstream | std::basic_filebuf | Xapian::
      | std::chrono::(_V2::)?(system_clock|steady_clock|high_resolution_clock)::now
      | std::thread:: | std::jthread:: | std::this_thread:: | pl::host::
    )""",
    re.X,
)

INCLUDE = re.compile(r'^\s*#\s*include(_next)?\s*(?:<([^>]+)>|"([^"]+)"|([A-Za-z_]\w*.*))')
PL_HOST = re.compile(r"\bpl\s*::\s*host\b|\bnamespace\s+pl\s*::\s*host\b")
# What makes a bare `host::` mean pl::host: a using-directive for pl, or code
# inside namespace pl; and aliases of pl.
MESSAGES_HEADER = "core/mainwin/Messages.h"
# A message number as headers write it: WM_USER + n, 0x0400 + n or a hex literal.
MESSAGE_VALUE = r"(?:(?:WM_USER|0x0*400)\s*\+\s*(0x[0-9a-fA-F]+|\d+)|(0x[0-9a-fA-F]+))"
MESSAGE_NAME = re.compile(r"\b(WM_\w+)\s*=\s*(?:" + MESSAGE_VALUE + r"|(WM_\w+))\s*[,}]")


def message_number(offset, literal):
    return 0x400 + int(offset, 0) if offset else int(literal, 16)


def shared_messages(source):
    """The shared header's numbers and names: {number: name}, and the names."""
    numbers = {}
    try:
        with open(os.path.join(source, MESSAGES_HEADER), encoding="utf-8") as f:
            text = "\n".join(code_lines(f.read()))
    except OSError:
        return numbers, set()
    for m in MESSAGE_NAME.finditer(text):
        if m.group(2) or m.group(3):
            numbers.setdefault(message_number(m.group(2), m.group(3)), m.group(1))
    return numbers, set(numbers.values())


def check_message_names(rel, lines, shared, findings):
    numbers, names = shared
    for number, line in enumerate(lines, 1):
        for m in MESSAGE_NAME.finditer(line):
            name, other = m.group(1), m.group(4)
            if other in names:
                findings.append((rel, number, "message name", name,
                                 f"gives {other} a second name ({name})"))
            elif not other:
                value = message_number(m.group(2), m.group(3))
                if value in numbers and numbers[value] != name:
                    findings.append((rel, number, "message name", name,
                                     f"gives {numbers[value]} a second name ({name})"))


USING_PL = re.compile(r"\busing\s+namespace\s+(::\s*)?pl\s*;|\bnamespace\s+pl\s*\{")
BARE_HOST = re.compile(r"(?<![\w:.>])host\s*::")
PL_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*(::\s*)?pl\s*;")


def usage_error(message):
    print(f"check-layering: {message}", file=sys.stderr)
    print("usage: check-layering.py [--source DIR] [--build DIR | --no-objects] [--cxx COMPILER]",
          file=sys.stderr)
    sys.exit(2)


def is_system(rel):
    parts = rel.split("/")
    return parts[0] in SYSTEM_FOLDERS and not EXEMPT_FOLDERS.intersection(parts[1:-1])


def is_test_code(rel):
    parts = rel.split("/")
    return parts[0] == "testing" or bool(EXEMPT_FOLDERS.intersection(parts[1:-1]))


def floor_files(source):
    """Every source file in a folder with a floor, test code included."""
    for folder in sorted(FLOORS):
        top = os.path.join(source, folder)
        for here, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(here, name), source)


TOKENS = re.compile(r"""//[^\n]*|/\*.*?(\*/|\Z)|"(\\.|[^"\\\n])*("|$)|'(\\.|[^'\\\n])*('|$)""",
                    re.S | re.M)


def code_lines(text):
    """The lines with comments and string literals blanked, so neither counts."""
    def blank(m):
        token = m.group(0)
        if token.startswith("/"):
            return "\n" * token.count("\n")
        return token[0] * 2
    return TOKENS.sub(blank, text).split("\n")


def layer_internal(rel, name):
    """The layer-internal path an include names, seen from the file or the root."""
    for candidate in (os.path.join(os.path.dirname(rel), name), name):
        parts = os.path.normpath(candidate).split("/")
        if len(parts) > 2 and parts[0] == "platform" and (
                "src" in parts[2:-1] or "testing" in parts[2:-1]):
            return "/".join(parts)
    return None


def wrong_way(rel, target):
    """Why the product file rel may not include the tree's file target, or None."""
    own, top = rel.split("/")[0], target.split("/")[0]
    if is_test_code(target) and FLOORS[own] < FLOORS["testing"]:
        return f"includes test code {target}"
    if top not in FLOORS or top == own:
        return None
    if own == "platform":
        return f"the layer includes {target}, outside platform/"
    if FLOORS[top] > FLOORS[own]:
        return f"includes {target} from {top}/, a floor above {own}/"
    return None


def literal_target(source, rel, name, quoted):
    """The tree's file an include names, found as the compiler would, or None."""
    candidates = ([os.path.join(os.path.dirname(rel), name)] if quoted else []) + [name]
    for candidate in candidates:
        path = os.path.normpath(candidate)
        if not path.startswith("..") and os.path.isfile(os.path.join(source, path)):
            return path
    return None


class Resolver:
    """Resolves includes the way the compiler does, by preprocessing the file
    up to the directive with the file's own flags (or the tree's, for a header
    or without a build) and reading what it opened (-H)."""

    def __init__(self, source, build, cxx):
        self.source, self.build, self.cxx = os.path.realpath(source), build, cxx
        self.entries, self.by_folder = {}, {}
        database = os.path.join(build, "compile_commands.json") if build else None
        if database and os.path.exists(database):
            with open(database, encoding="utf-8") as f:
                for entry in json.load(f):
                    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
                    rel = os.path.relpath(path, self.source)
                    self.entries[rel] = entry
                    self.by_folder.setdefault(rel.split("/")[0], entry)

    def flags(self, rel):
        entry = self.entries.get(rel) or self.by_folder.get(rel.split("/")[0])
        if not entry and self.entries:
            entry = next(iter(self.entries.values()))
        if not entry:
            return [self.cxx, "-std=c++20", "-I", self.source], self.source
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept, i = [args[0]], 1
        while i < len(args):
            arg = args[i]
            if arg in ("-I", "-isystem", "-iquote", "-idirafter", "-include", "-D", "-U"):
                kept += args[i:i + 2]
                i += 2
                continue
            if arg.startswith(("-I", "-D", "-U", "-std=", "-isystem", "-iquote", "-f")):
                kept.append(arg)
            i += 1
        return kept, entry["directory"]

    def resolve(self, rel, lines, number):
        """The files the directive on line number opens, or an error text."""
        with tempfile.TemporaryDirectory(prefix="ov-layering-include-") as tmp:
            before, after = os.path.join(tmp, "before.h"), os.path.join(tmp, "after.h")
            open(before, "w").close()
            open(after, "w").close()
            probe = os.path.join(tmp, "probe.cpp")
            with open(probe, "w", encoding="utf-8") as f:
                f.write("\n".join(lines[:number - 1]))
                f.write(f'\n#include "{before}"\n{lines[number - 1]}\n#include "{after}"\n')
            flags, directory = self.flags(rel)
            here = os.path.dirname(os.path.join(self.source, rel))
            run = subprocess.run(flags + ["-iquote", here, "-x", "c++", "-E", "-H", "-w", "-o",
                                          os.devnull, probe],
                                 cwd=directory, capture_output=True, text=True)
            opened, inside = [], None
            for line in run.stderr.splitlines():
                m = re.match(r"^(\.+) (.+)$", line)
                if not m or len(m.group(1)) != 1:
                    continue
                path = os.path.realpath(os.path.join(directory, m.group(2)))
                if path == os.path.realpath(before):
                    inside = True
                elif path == os.path.realpath(after):
                    inside = False
                elif inside:
                    opened.append(path)
            if run.returncode != 0:
                errors = [x for x in run.stderr.splitlines() if "error:" in x]
                error = errors[0] if errors else run.stderr.strip()
                return None, error[error.find("error:"):] if "error:" in error else error
            return opened, None

    def classify(self, path):
        """A resolved file as ("tree", rel), ("host", name) or (None, None)."""
        if path.startswith(self.source + os.sep):
            return "tree", os.path.relpath(path, self.source)
        if self.build and path.startswith(os.path.realpath(self.build) + os.sep):
            return None, None
        parts = path.split(os.sep)
        for i in range(1, len(parts)):
            name = "/".join(parts[i:])
            if HOST_HEADERS.match(name):
                return "host", name
        return None, None


def check_sources(source, findings, resolver):
    count = 0
    shared = shared_messages(source)
    for rel in floor_files(source):
        system, product = is_system(rel), not is_test_code(rel)
        if not system and not product:
            continue
        count += system
        with open(os.path.join(source, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        raw = text.split("\n")
        lines = code_lines(text)
        code = "\n".join(lines)
        using_pl = USING_PL.search(code) is not None
        aliases = set(PL_ALIAS.findall(code))
        aliases = {a[0] if isinstance(a, tuple) else a for a in aliases}
        if system and product and rel != MESSAGES_HEADER:
            check_message_names(rel, lines, shared, findings)
        for number, line in enumerate(lines, 1):
            if "#" not in line and "host" not in line:
                continue
            # The directive itself must be code (not inside a comment); its name is read raw.
            m = INCLUDE.match(raw[number - 1]) if line.lstrip().startswith("#") else None
            if m:
                check_include(source, rel, raw, number, m, system, resolver, findings)
                continue
            if not system:
                continue
            if PL_HOST.search(line):
                findings.append((rel, number, "pl::host", "pl::host", "uses pl::host"))
            elif using_pl and BARE_HOST.search(line):
                findings.append((rel, number, "pl::host", "pl::host",
                                 "uses pl::host (host:: where namespace pl is open)"))
            elif any(re.search(rf"(?<![\w:]){a}\s*::\s*host\b", line) for a in aliases):
                findings.append((rel, number, "pl::host", "pl::host",
                                 "uses pl::host through an alias of pl"))
    return count


def check_include(source, rel, raw, number, m, system, resolver, findings):
    following, angled, quoted, macro = m.groups()
    name = angled or quoted
    if macro and macro.startswith("FT_") and system:
        findings.append((rel, number, "host header", macro,
                         f"includes a FreeType header ({macro})"))
        return
    if name and not following and not name.startswith("/"):
        shown = f"<{name}>" if angled else f'"{name}"'
        if system and HOST_HEADERS.match(name):
            findings.append((rel, number, "host header", name, f"includes host header {shown}"))
            return
        internal = layer_internal(rel, name) if system else None
        if internal:
            findings.append((rel, number, "layer internal", internal,
                             f"includes layer-internal {internal}"))
            return
        target = literal_target(source, rel, name, quoted is not None)
        why = wrong_way(rel, target) if target and not is_test_code(rel) else None
        if why:
            findings.append((rel, number, "folder direction", target, why))
        return

    # A macro, an absolute path or #include_next: what the compiler opens decides.
    how = ("#include_next" if following else "an absolute include" if name
           else f"an include by macro ({macro.strip()})")
    if name and name.startswith("/"):
        findings.append((rel, number, "absolute include", name,
                         f"includes {name} by absolute path"))
    # Without its own flags the layer's host includes may not resolve (FreeType's
    # macros need its include folder), and a host header is the layer's to include.
    if not system and rel not in resolver.entries:
        return
    opened, error = resolver.resolve(rel, raw, number)
    if error:
        findings.append((rel, number, "unresolved include", how,
                         f"{how} that does not resolve: {error}"))
        return
    for path in opened:
        kind, what = resolver.classify(path)
        if kind == "host" and system:
            findings.append((rel, number, "host header", what,
                             f"{how} opens host header {what} ({path})"))
        elif kind == "tree":
            internal = layer_internal(rel, what) if system else None
            why = wrong_way(rel, what) if not is_test_code(rel) else None
            if internal:
                findings.append((rel, number, "layer internal", internal,
                                 f"{how} opens layer-internal {internal}"))
            elif why:
                findings.append((rel, number, "folder direction", what, f"{how}: {why}"))


def object_of(entry):
    if "output" in entry:
        out = entry["output"]
    else:
        args = entry.get("arguments") or shlex.split(entry["command"])
        if "-o" not in args:
            return None
        out = args[args.index("-o") + 1]
    return os.path.normpath(os.path.join(entry["directory"], out))


def host_symbol(symbol):
    name = symbol.split("@")[0]
    return name in HOST_CALLS or HOST_PREFIXES.match(name) is not None


def check_objects(source, build, findings):
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        usage_error(f"{database} is missing (configure the build first, or give --no-objects)")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    root = os.path.realpath(source)
    count = 0
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(path, root)
        if rel.startswith("..") or not is_system(rel):
            continue
        obj = object_of(entry)
        if not obj or not os.path.exists(obj):
            findings.append((rel, None, "not built", obj or "?",
                             f"has no object to read ({obj}); build before checking"))
            continue
        count += 1
        run = subprocess.run(["nm", "-u", "-C", obj], capture_output=True, text=True)
        if run.returncode != 0:
            findings.append((rel, None, "not built", obj, f"nm cannot read {obj}: {run.stderr}"))
            continue
        for line in run.stdout.splitlines():
            symbol = line.strip()
            if symbol.startswith("U "):
                symbol = symbol[2:].strip()
            if symbol and host_symbol(symbol):
                shown = os.path.relpath(obj, build)
                findings.append((rel, None, "host call", symbol.split("(")[0],
                                 f"calls host function {symbol} (nm -u of {shown})"))
    return count


def check_links(build, findings):
    """Product libraries linking what is above them or test code (build.ninja)."""
    path = os.path.join(build, "build.ninja")
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    folders = {m.group(2): m.group(1) for m in
               re.finditer(r"^\s*OBJECT_DIR = (\S+)/CMakeFiles/([^/\s]+)\.dir$", text, re.M)}
    count = 0
    for m in re.finditer(r"^build cmake_object_order_depends_target_(\S+): phony(?: \|\| (.*))?$",
                         text, re.M):
        name, folder = m.group(1), folders.get(m.group(1))
        if not folder or folder.split("/")[0] not in FLOORS or is_test_code(folder + "/x"):
            continue
        count += 1
        for dep in (m.group(2) or "").split():
            dep = dep.removeprefix("cmake_object_order_depends_target_")
            where = folders.get(dep)
            if not where or where.split("/")[0] not in FLOORS:
                continue
            why = wrong_way(folder + "/CMakeLists.txt", where + "/CMakeLists.txt")
            if why:
                findings.append((folder, None, "link", dep,
                                 f"library {name} links {dep}: "
                                 + why.replace("/CMakeLists.txt", "/")))
    return count


def excepted(finding):
    rel, _, rule, what, _ = finding
    for prefix, allowed_rule, allowed_what in KNOWN_EXCEPTIONS:
        if rel.startswith(prefix) and rule == allowed_rule and allowed_what in (None, what):
            return (prefix, allowed_rule, allowed_what)
    return None


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    source, build, objects, cxx = os.path.dirname(here), None, True, "c++"
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        if arg == "--no-objects":
            objects = False
        elif arg in ("--source", "--build", "--cxx") and i + 1 < len(argv):
            i += 1
            if arg == "--source":
                source = argv[i]
            elif arg == "--build":
                build = argv[i]
            else:
                cxx = argv[i]
        else:
            usage_error(f"unknown argument {arg}")
        i += 1
    if not os.path.isdir(source):
        usage_error(f"{source} is not a folder")
    build = build or os.path.join(source, "build", "asan")

    findings = []
    resolver = Resolver(source, build if objects else None, cxx)
    files = check_sources(source, findings, resolver)
    objs = check_objects(source, build, findings) if objects else 0
    libraries = check_links(build, findings) if objects else 0

    used, violations = set(), []
    for finding in findings:
        rule = excepted(finding)
        if rule:
            used.add(rule)
        else:
            violations.append(finding)
    for rel, line, _, _, message in violations:
        where = f"{rel}:{line}" if line else rel
        print(f"layering: {where}: {message}", file=sys.stderr)
    excused = len(findings) - len(violations)
    if excused:
        print(f"layering: {excused} findings fall under KNOWN_EXCEPTIONS in {__file__}")
    for rule in KNOWN_EXCEPTIONS:
        if (rule not in used and os.path.exists(os.path.join(source, rule[0]))
                and (objects or rule[1] != "host call")):
            print(f"layering: the exception {rule[:3]} is no longer needed; remove it")
    if violations:
        print(f"layering: {len(violations)} violations of the layer's boundary (system code sees "
              "the host only through platform/) or of the floors of folders", file=sys.stderr)
        return 1
    print(f"layering: {files} source files and {objs} objects of system code stay on the layer; "
          f"product code and {libraries} libraries keep to their floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
