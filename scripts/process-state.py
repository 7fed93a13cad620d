#!/usr/bin/env python3
"""Lists the mutable state of engine/ and game/ that lives for the whole process, and counts the
lines that reach it.

Such state outlives a game: a second game built in the same process (a test after a test, the
next shape of the screenshot set) starts with what the first one left there. A service belongs
in its scene's table (engine/core/ServiceTable.h), the input and the time in the engine.

Found, in the sources of engine/ and game/ (comments and strings left out):
  - a static data member that is not const or constexpr (static inline T x; in a class);
  - a static or thread_local variable inside a function that is not const or constexpr;
  - a variable at namespace scope (named or anonymous) that is not const or constexpr.
Each belongs to an owner: the class it is declared in, the class of the function it is in, or
(at namespace scope) the class the file is named after. The owner's accessors are its static
member functions and its static data members, and a class that derives from an owning class
template (class X : public Manager<X>) owns what the template does. An accessor use is a line
of engine/, game/, app/ or tests/, outside the owner's own header and source, that names
Owner::accessor.

Some state is process-wide on purpose: the current engine (a scope that a running engine opens
and closes), a counter whose only promise is to grow, a library hold. Such a declaration says so
on its own line or the line before, in a comment that starts `process-wide:` and gives the
reason; it is listed apart, with its reason, and its uses are counted apart.

    python3 scripts/process-state.py [--root DIR] [--uses] [--check] [--marks-from DIR]

--marks-from DIR reads the marks from another tree (the same file and name) instead: an older
revision counted with today's marks, so the two counts compare like with like. --uses lists
each accessor use. --check exits 1 when there is unmarked process-wide state
(0 otherwise); without it the exit code is 0. --self-test runs the parser on small cases.
"""
import argparse
import os
import re
import sys

SOURCES = (".h", ".cpp")
STATE_DIRS = ("engine", "game")
USE_DIRS = ("engine", "game", "app", "tests")
MARK = "process-wide:"

DECL_KEYWORDS = re.compile(
    r"^(using|typedef|template|friend|namespace|class|struct|union|enum|return|static_assert|"
    r"extern\s+\"C\"|public|private|protected|case|default|goto|delete|throw|co_return|co_await|co_yield|"
    r"if|else|for|while|do|switch|break|continue|operator)\b"
)


def strip(text):
    """The text with comments, string and character literals blanked (newlines kept), so line
    numbers still match."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        elif (i == 0 or text[i - 1] == "\n") and re.match(r"[ \t]*[A-Z][A-Z0-9_]*\([^()\n]*\)[ \t]*(\n|$)", text[i:]):
            # A line that is only a macro's use (HH_COMPONENT(Name)) declares nothing we can read.
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            # A preprocessor line (with its continuations) is not a statement.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] == "\\":
                    j = k + 1
                    continue
                j = k
                break
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_mutable_variable(stmt):
    """Whether a declaration statement (no trailing ';', braces of an initializer included)
    declares a variable that can change."""
    s = " ".join(stmt.split())
    if not s or DECL_KEYWORDS.match(s):
        return False
    head = re.split(r"=|\{", s, maxsplit=1)[0].strip()
    if re.search(r"\b(constexpr|consteval)\b", head):
        return False
    # const T x, T const x, T* const p: the variable itself is const. const T* p is not.
    name = re.search(r"([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*$", head)
    before = head[: name.start()] if name else head
    while re.search(r"<[^<>]*>", before):
        before = re.sub(r"<[^<>]*>", "", before)
    if re.search(r"\bconst\s*$", before):
        return False
    last_const = before.rfind("const")
    if last_const >= 0 and re.fullmatch(r"const\b[^*&]*", before[last_const:].strip()):
        return False
    head = re.split(r"=|\{", s, maxsplit=1)[0].strip()
    # A function declaration or definition: a parameter list right after the name.
    if re.search(r"\w\s*\([^()]*(\([^()]*\)[^()]*)*\)\s*(const|noexcept|override|final|->|&|\s)*$", head):
        return False
    if "(" in head and not re.search(r"[<,]\s*[^<>]*\(", head):
        return False
    if re.search(r"\boperator\b", head):
        return False
    # A type and a name at the least: "Type name", "Type* name", "ns::Type<A> name[4]".
    return re.search(r"[\w>*&\]]\s+[*&]*\s*[A-Za-z_]\w*\s*(\[[^\]]*\])?\s*$", head) is not None


class Scope:
    def __init__(self, kind, name=""):
        self.kind = kind  # "namespace", "class", "function", "block", "init"
        self.name = name


def scan_state(path, text):
    """The process-wide variables declared in one file: (line, owner, declaration, marked reason)."""
    raw_lines = text.split("\n")
    src = strip(text)
    found = []
    stack = [Scope("namespace")]
    stmt_start = 0
    i, n = 0, len(src)
    stem = os.path.splitext(os.path.basename(path))[0]

    def line_of(pos):
        return src.count("\n", 0, pos) + 1

    def mark_of(line):
        # On the declaration's line, or above it in the same paragraph (no blank line between):
        # one mark can stand over a few declarations that share the reason.
        ln = line
        while 1 <= ln <= len(raw_lines) and line - ln <= 8 and (ln == line or raw_lines[ln - 1].strip()):
            m = re.search(r"//\s*" + re.escape(MARK) + r"\s*(.*)", raw_lines[ln - 1])
            if m:
                return m.group(1).strip() or "(no reason given)"
            ln -= 1
        return None

    def current_function():
        for s in reversed(stack):
            if s.kind == "function":
                return s.name
        return ""

    def current_class():
        names = [s.name for s in stack if s.kind == "class"]
        return names[-1] if names else ""

    def record(stmt, pos):
        text_ = " ".join(stmt.split())
        kind = stack[-1].kind
        if kind == "namespace":
            if re.match(r"^(static\s+)?(inline\s+)?extern\b", text_) and "=" not in text_:
                return  # a declaration of something defined elsewhere
            owner = stem
        elif kind == "class":
            if not re.match(r"^(static|inline static|static inline)\b", text_):
                return
            owner = current_class()
        elif kind in ("function", "block"):
            if not re.match(r"^(static|thread_local|static thread_local|thread_local static)\b", text_):
                return
            fn = current_function()
            owner = fn.split("::")[-2] if "::" in fn else (current_class() or stem)
        else:
            return
        if not is_mutable_variable(re.sub(r"^(static|inline|thread_local|\s)+", "", text_) if kind != "namespace"
                                   else re.sub(r"^(static|inline|thread_local|\s)+", "", text_)):
            return
        line = line_of(pos)
        found.append((line, owner, text_.split("{")[0].split("=")[0].strip(), mark_of(line)))

    while i < n:
        c = src[i]
        if c == "{":
            head = " ".join(src[stmt_start:i].split())
            top = stack[-1].kind
            if top == "init":
                stack.append(Scope("init"))
            elif re.search(r"(^|[=(,{]|return)\s*\[[^\[\]]*\]\s*(\([^()]*\))?\s*(mutable|constexpr|noexcept|->\s*[\w:<>*& ]+|\s)*$", head):
                stack.append(Scope("block"))  # a lambda's body
                stmt_start = i + 1
            elif re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", head) or re.search(r'extern\s+"C"\s*$', head):
                stack.append(Scope("namespace"))
                stmt_start = i + 1
            elif re.search(r"(^|[\s>])(class|struct|union)\s+(\w+)[^(){}]*$", head) and not re.search(r"[=(]", head):
                bare = re.sub(r"^template\s*<.*?>\s*(?=(class|struct|union)\b)", "", head)
                found_name = re.search(r"(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)", bare)
                name = found_name.group(2) if found_name else ""
                if name in ("alignas",):
                    name = ""
                stack.append(Scope("class", name))
                stmt_start = i + 1
            elif re.search(r"(^|\s)enum\b", head) and "(" not in head:
                stack.append(Scope("init"))  # enumerators: no variables inside
            elif re.search(r"\)\s*(const|noexcept|override|final|mutable|->\s*[\w:<>*& ]+|\s)*$", head) or re.search(
                r"\b(try|else|do)\s*$", head
            ) or head.endswith(":") and top in ("function", "block"):
                # A function body, a lambda's, or a block of statements.
                if top in ("namespace", "class"):
                    m = re.search(r"([\w:~]+)\s*\([^{}]*$", head)
                    name = m.group(1) if m else ""
                    if top == "class" and "::" not in name:
                        name = current_class() + "::" + name
                    stack.append(Scope("function", name))
                else:
                    stack.append(Scope("block"))
                stmt_start = i + 1
            elif top in ("function", "block") and (head == "" or head.endswith((";", "}", ")"))):
                stack.append(Scope("block"))
                stmt_start = i + 1
            elif re.search(r"[=\w>\])]\s*$", head) or head.endswith(("=", ",", "(", "return")):
                stack.append(Scope("init"))  # a braced initializer: part of the statement
            else:
                stack.append(Scope("block"))
                stmt_start = i + 1
        elif c == "}":
            closed = stack.pop() if len(stack) > 1 else stack[0]
            if closed.kind != "init":
                stmt_start = i + 1
        elif c == ";" and stack[-1].kind != "init":
            if stack[-1].kind in ("namespace", "class", "function", "block"):
                stmt = src[stmt_start:i]
                record(stmt, stmt_start + len(stmt) - len(stmt.lstrip()))
            stmt_start = i + 1
        elif c == ":" and stack[-1].kind == "class":
            # public:, private:, protected: end nothing but start the next statement
            head = src[stmt_start:i]
            if re.search(r"\b(public|private|protected)\s*$", head) and not re.search(r"[;(]", head):
                stmt_start = i + 1
        i += 1
    return found


def decl_name(decl):
    """The variable's name in a declaration as scan_state gives it."""
    m = re.search(r"(\w+)\s*(\[[^\]]*\])?\s*$", decl)
    return m.group(1) if m else decl


def walk(root, dirs):
    for top in dirs:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def accessors_of(root, owner, files):
    """An owner's static member functions and static data members, read from the header that
    is named after it."""
    names = set()
    for rel, full in files:
        if os.path.basename(rel) != owner + ".h":
            continue
        src = strip(open(full, encoding="utf-8", errors="replace").read())
        names |= set(re.findall(r"\bstatic\s+(?:inline\s+|constexpr\s+)*[\w:<>,*& ]*?\b(\w+)\s*[({;=]", src))
    return names - {"constexpr", "inline", "const"}


def derived_owners(files, template_owners):
    """Classes that derive from an owning class template: class X : public Manager<X>."""
    out = {}
    for rel, full in files:
        if not rel.endswith(".h"):
            continue
        src = strip(open(full, encoding="utf-8", errors="replace").read())
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{", src):
            for base in template_owners:
                if re.search(r"\b" + base + r"\s*<", m.group(2)):
                    out[m.group(1)] = base
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--uses", action="store_true", help="list each accessor use")
    ap.add_argument("--check", action="store_true", help="exit 1 on unmarked process-wide state")
    ap.add_argument("--marks-from", metavar="DIR", help="take the marks from this tree instead")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args(argv)
    if args.self_test:
        return self_test()
    root = os.path.abspath(args.root)
    state_files = list(walk(root, STATE_DIRS))
    state = []  # (rel, line, owner, decl, mark)
    for rel, full in state_files:
        for line, owner, decl, mark in scan_state(rel, open(full, encoding="utf-8", errors="replace").read()):
            state.append((rel, line, owner, decl, mark))

    if args.marks_from:
        other = os.path.abspath(args.marks_from)
        marks = {}
        for rel, full in walk(other, STATE_DIRS):
            for _, _, decl, mark in scan_state(rel, open(full, encoding="utf-8", errors="replace").read()):
                if mark is not None:
                    marks[(rel, decl_name(decl))] = mark
        state = [(rel, line, owner, decl, marks.get((rel, decl_name(decl)))) for rel, line, owner, decl, _ in state]

    use_files = list(walk(root, USE_DIRS))
    owners = {}  # owner -> (marked?, set of accessor names, own files)
    for rel, line, owner, decl, mark in state:
        entry = owners.setdefault(owner, {"marked": True, "names": set()})
        entry["marked"] = entry["marked"] and mark is not None
        entry["names"].add(decl_name(decl))
    for owner, entry in owners.items():
        entry["names"] |= accessors_of(root, owner, state_files)
    # Templates among the owners hand their state to the classes built on them.
    templates = [o for o in owners if re.search(r"template\s*<[^>]*>\s*(class|struct)\s+" + o + r"\b",
                                                 "".join(strip(open(f, encoding="utf-8").read())
                                                         for r, f in state_files if os.path.basename(r) == o + ".h"))]
    for derived, base in derived_owners(state_files, templates).items():
        if derived not in owners:
            owners[derived] = {"marked": owners[base]["marked"], "names": set(owners[base]["names"]), "via": base}

    uses = {True: [], False: []}  # marked -> [(rel, line, owner)]
    named = re.compile(r"\b(" + "|".join(sorted(owners, key=len, reverse=True)) + r")::(\w+)") if owners else re.compile(r"$^")
    for rel, full in use_files:
        stem = os.path.splitext(os.path.basename(rel))[0]
        src_lines = strip(open(full, encoding="utf-8", errors="replace").read()).split("\n")
        for no, text in enumerate(src_lines, 1):
            for m in named.finditer(text):
                owner, name = m.group(1), m.group(2)
                if owner != stem and name in owners[owner]["names"]:
                    uses[owners[owner]["marked"]].append((rel, no, owner))
                    break

    unmarked = [s for s in state if s[4] is None]
    marked = [s for s in state if s[4] is not None]
    print(f"process-wide mutable state in {', '.join(STATE_DIRS)}: {len(unmarked)}")
    for rel, line, owner, decl, _ in unmarked:
        print(f"  {rel}:{line}  [{owner}]  {decl}")
    print(f"kept on purpose (marked '{MARK}'): {len(marked)}")
    for rel, line, owner, decl, mark in marked:
        print(f"  {rel}:{line}  [{owner}]  {decl}  -- {mark}")
    for is_marked, title in ((False, "uses of process-wide accessors"), (True, "uses of the kept ones")):
        found = uses[is_marked]
        by_top = {}
        for rel, _, _ in found:
            top = rel.split("/")[0]
            by_top.setdefault(top, [0, set()])
            by_top[top][0] += 1
            by_top[top][1].add(rel)
        parts = ", ".join(f"{top} {by_top[top][0]} lines in {len(by_top[top][1])} files"
                          for top in USE_DIRS if top in by_top) or "none"
        print(f"{title}: {len(found)} lines ({parts})")
        if args.uses:
            for rel, no, owner in found:
                print(f"  {rel}:{no}  [{owner}]")
    if args.check and unmarked:
        print("process-state: state above lives for the whole process: keep it in the scene's ServiceTable "
              "or the engine, or say why it is harmless on its line with '// " + MARK + " <reason>'",
              file=sys.stderr)
        return 1
    return 0


def self_test():
    cases = [
        ("a.cpp", "namespace { int g_x = 0; }", ["g_x"]),
        ("a.cpp", "namespace { const int K = 0; constexpr int L = 1; }", []),
        ("a.cpp", "int F() { static int n = 0; return n++; }", ["n"]),
        ("a.cpp", "int F() { static const int n = 0; return n; }", []),
        ("a.cpp", "int F() { static constexpr int n = 0; return n; }", []),
        ("a.cpp", "void F() { thread_local std::vector<int> v; }", ["v"]),
        ("a.cpp", "void F() { int local = 0; std::vector<int> v{1, 2}; }", []),
        ("a.h", "class A { static inline Handle<A> instance; int x = 0; };", ["instance"]),
        ("a.h", "class A { static constexpr Slot<A> instance{}; static const int k = 1; };", []),
        ("a.h", "class A { static A& Get(); static int Count() { static int c = 0; return c; } };", ["c"]),
        ("a.h", "struct S { int a; }; S s{1};", ["s"]),
        ("a.cpp", "const char* const NAME = \"x\"; const char* text = \"y\";", ["text"]),
        ("a.cpp", "// static int commented;\nvoid F();\nstd::function<void(int)> g_hook;", ["g_hook"]),
        ("a.cpp", "void F() { auto l = [] { static int s = 0; return ++s; }; }", ["s"]),
        ("a.cpp", "enum class E { A, B }; Foo Make(int a, int b);", []),
        ("a.h", "template <class T>\nclass M : public C {\n    HH_COMPONENT(M)\npublic:\n    static inline H<T> _i;\n};", ["_i of M"]),
        ("a.cpp", "const std::set<const S*> NONE; static const std::pair<const char*, int> NAMES[] = {{\"a\", 1}};", []),
        ("a.cpp", "static int Helper(int v) { return v; } static int g_count = 0;", ["g_count"]),
        ("a.cpp", "void F() { if (x) { static bool once = true; } }", ["once"]),
        ("a.cpp", "namespace n {\nstruct T { static inline std::atomic<int> id{1}; // process-wide: ids\n};\n}",
         ["id (marked)"]),
        ("a.cpp", "// process-wide: scratch\nthread_local int a;\nthread_local int b;\n\nint c;", ["a (marked)", "b (marked)", "c"]),
    ]
    failed = 0
    for path, code, want in cases:
        got = []
        for _, owner, decl, mark in scan_state(path, code):
            name = decl_name(decl)
            got.append(name + (" (marked)" if mark else "") + (" of " + owner if "of" in " ".join(want) else ""))
        if got != want:
            failed += 1
            print(f"FAIL: {code!r}: found {got}, wanted {want}")
    print(f"{len(cases) - failed} of {len(cases)} cases")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
