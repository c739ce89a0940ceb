#!/usr/bin/env python3
"""The boundary between system code and the host, as a check that fails.

System code (the folders in SYSTEM_FOLDERS, their tests/ and fuzz/ aside) sees
the host only through platform/. This fails, naming file and line or symbol,
when system code
  - includes a host header (sqlite3, SDL, zlib, png, jpeglib, ft2build,
    fontconfig, libav*, cairo, cups, unistd, fcntl, sys/*, dirent,
    <filesystem>, ...),
  - includes a layer-internal file (platform/*/src/, platform/*/testing/),
  - uses pl::host,
  - or when an object compiled from it has a host symbol among its undefined
    ones (nm -u): sqlite3_*, SDL_*, FT_*, Fc*, inflate*/deflate*, png_*, the
    libc file, environment and process calls (open, read, stat, getenv,
    fopen, fork, ...), std::filesystem and the file streams.
Objects are found through the build folder's compile_commands.json.

usage: check-layering.py [--source DIR] [--build DIR | --no-objects]
  --source DIR   the tree to read (default: this repository)
  --build DIR    the build folder whose objects are read (default: build/asan)
  --no-objects   read the sources only
Exit status 0 when the boundary holds, 1 on a violation, 2 on a usage error.
"""

import json
import os
import re
import shlex
import subprocess
import sys

SYSTEM_FOLDERS = [
    "core", "ui", "articles", "search", "media", "simulation", "atlas", "dictionary",
    "browse", "online", "connection", "companions", "program",
]
# Test code beside system code may use the host.
EXEMPT_FOLDERS = {"tests", "fuzz"}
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
    "dlopen", "dlsym", "dlclose", "dlerror", "pthread_create",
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
    )""",
    re.X,
)

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:<([^>]+)>|"([^"]+)"|([A-Za-z_]\w*))')
PL_HOST = re.compile(r"\bpl\s*::\s*host\b|\bnamespace\s+pl\s*::\s*host\b")


def usage_error(message):
    print(f"check-layering: {message}", file=sys.stderr)
    print("usage: check-layering.py [--source DIR] [--build DIR | --no-objects]", file=sys.stderr)
    sys.exit(2)


def is_system(rel):
    parts = rel.split("/")
    return parts[0] in SYSTEM_FOLDERS and not EXEMPT_FOLDERS.intersection(parts[1:-1])


def system_files(source):
    for folder in SYSTEM_FOLDERS:
        top = os.path.join(source, folder)
        for here, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d not in EXEMPT_FOLDERS and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(here, name), source)


def code_lines(text):
    """The lines with comments and string literals blanked, so neither counts."""
    out, in_block = [], False
    for line in text.split("\n"):
        kept, i = [], 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_block, i = False, end + 2
            elif line.startswith("/*", i):
                in_block, i = True, i + 2
            elif line.startswith("//", i):
                break
            elif line[i] in "\"'":
                quote, j = line[i], i + 1
                while j < len(line) and line[j] != quote:
                    j += 2 if line[j] == "\\" else 1
                kept.append(quote + quote)
                i = j + 1
            else:
                kept.append(line[i])
                i += 1
        out.append("".join(kept))
    return out


def layer_internal(rel, name):
    """The layer-internal path an include names, seen from the file or the root."""
    for candidate in (os.path.join(os.path.dirname(rel), name), name):
        parts = os.path.normpath(candidate).split("/")
        if len(parts) > 2 and parts[0] == "platform" and (
                "src" in parts[2:-1] or "testing" in parts[2:-1]):
            return "/".join(parts)
    return None


def check_sources(source, findings):
    count = 0
    for rel in system_files(source):
        count += 1
        with open(os.path.join(source, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        raw = text.split("\n")
        for number, line in enumerate(code_lines(text), 1):
            # The directive itself must be code (not inside a comment); its name is read raw.
            m = INCLUDE.match(raw[number - 1]) if line.lstrip().startswith("#") else None
            if m:
                angled, quoted, macro = m.groups()
                name = angled or quoted
                if macro:
                    if macro.startswith("FT_"):
                        findings.append((rel, number, "host header", macro,
                                         f"includes a FreeType header ({macro})"))
                elif HOST_HEADERS.match(name):
                    shown = f"<{name}>" if angled else f'"{name}"'
                    findings.append((rel, number, "host header", name,
                                     f"includes host header {shown}"))
                else:
                    internal = layer_internal(rel, name)
                    if internal:
                        findings.append((rel, number, "layer internal", internal,
                                         f"includes layer-internal {internal}"))
                continue
            if PL_HOST.search(line):
                findings.append((rel, number, "pl::host", "pl::host", "uses pl::host"))
    return count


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


def excepted(finding):
    rel, _, rule, what, _ = finding
    for prefix, allowed_rule, allowed_what in KNOWN_EXCEPTIONS:
        if rel.startswith(prefix) and rule == allowed_rule and allowed_what in (None, what):
            return (prefix, allowed_rule, allowed_what)
    return None


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    source, build, objects = os.path.dirname(here), None, True
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        if arg == "--no-objects":
            objects = False
        elif arg in ("--source", "--build") and i + 1 < len(argv):
            i += 1
            if arg == "--source":
                source = argv[i]
            else:
                build = argv[i]
        else:
            usage_error(f"unknown argument {arg}")
        i += 1
    if not os.path.isdir(source):
        usage_error(f"{source} is not a folder")
    build = build or os.path.join(source, "build", "asan")

    findings = []
    files = check_sources(source, findings)
    objs = check_objects(source, build, findings) if objects else 0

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
              "the host only through platform/)", file=sys.stderr)
        return 1
    print(f"layering: {files} source files and {objs} objects of system code stay on the layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
