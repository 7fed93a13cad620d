#!/usr/bin/env python3
"""The Debian package scripts/package.sh builds: its version is the project's, its dependencies
cover every library the binary links and the files it loads at run time, its files are where a
desktop looks for them, lintian finds no error, and the game it holds runs from where it is
unpacked, reading only the content beside it.

    package_test.py PACKAGE.deb
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

from commands import run

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DEB = None


def field(name):
    return run(["dpkg-deb", "-f", DEB, name]).stdout.strip()


def depends_names():
    # "a (>= 1), b | c" -> {"a", "b", "c"}
    return {alt.strip().split(" ")[0] for dep in field("Depends").split(",") for alt in dep.split("|")}


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="hoophop-package-")
        cls.root = os.path.join(cls.tmp, "unpacked")
        run(["dpkg-deb", "-x", DEB, cls.root])
        cls.game = os.path.join(cls.root, "usr", "games", "hoophop")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_version_is_the_projects(self):
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            project = re.search(r"project\(hoophop VERSION ([0-9.]+)", f.read())
        self.assertEqual(field("Version"), project.group(1))
        self.assertEqual(field("Package"), "hoophop")
        self.assertEqual(field("Architecture"), run(["dpkg", "--print-architecture"]).stdout.strip())

    def test_depends_on_every_linked_library_and_the_run_time_files(self):
        depends = depends_names()
        for needed in ("fonts-dejavu-core", "libgl1", "libegl1"):
            self.assertIn(needed, depends)
        sonames = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run(["readelf", "-d", self.game]).stdout)
        self.assertGreater(len(sonames), 3)
        for soname in sonames:
            with self.subTest(soname):
                # The package this machine has the library from must be depended on.
                owners = run(["dpkg", "-S", "*/" + soname]).stdout
                packages = {line.split(":")[0] for line in owners.splitlines() if not line.startswith("diversion")}
                self.assertTrue(packages & depends, f"{soname} comes from {packages}, none in Depends")

    def test_files_are_where_a_desktop_looks_for_them(self):
        listing = run(["dpkg-deb", "-c", DEB]).stdout.splitlines()
        paths = [line.split()[-1] for line in listing]
        for needed in ("./usr/games/hoophop", "./usr/share/hoophop/scene.json",
                       "./usr/share/applications/hoophop.desktop", "./usr/share/man/man6/hoophop.6.gz",
                       "./usr/share/doc/hoophop/copyright", "./usr/share/doc/hoophop/changelog.gz",
                       "./usr/share/icons/hicolor/256x256/apps/hoophop.png"):
            self.assertTrue(needed in paths, needed)
        self.assertTrue(any(p.startswith("./usr/share/metainfo/") and p.endswith(".metainfo.xml") for p in paths))
        # dpkg-deb lists the package's root "./" first; everything under it must be in /usr.
        for line in (l for l in listing if l.split()[-1] != "./"):
            with self.subTest(line.split()[-1]):
                self.assertEqual(line.split()[1], "root/root")
                self.assertTrue(line.split()[-1].startswith("./usr/"))
                self.assertNotIn("FORMAT.md", line)

    def test_lintian_finds_no_error(self):
        out = run(["lintian", "--fail-on", "error", DEB], check=False)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertFalse([l for l in out.stdout.splitlines() if l.startswith("E:")], out.stdout)

    def test_unpacked_game_reads_only_the_content_beside_it(self):
        elsewhere = os.path.join(self.tmp, "elsewhere")
        os.makedirs(elsewhere, exist_ok=True)
        env = {k: v for k, v in os.environ.items() if k != "HOOPHOP_DATA"}
        clean = run([self.game, "--validate"], cwd=elsewhere, env=env).stdout
        share = os.path.join(self.root, "usr", "share", "hoophop")
        self.assertIn("content is clean: " + share, clean)
        # Without its content the packaged game looks nowhere else: no folder of the build machine's.
        shutil.rmtree(share)
        lost = run([self.game, "--headless", "--frames", "1"], cwd=elsewhere, env=env, check=False)
        self.assertEqual(lost.returncode, 2)
        lines = lost.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, lost.stderr)
        self.assertIn("no game data found: looked in " + share + ";", lines[0])


if __name__ == "__main__":
    DEB = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]])
