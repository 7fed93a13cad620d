#!/usr/bin/env python3
"""The game installed into a prefix of its own, then that prefix copied elsewhere and run from an
unrelated working folder: it finds its content beside itself, plays, and every desktop file it
installs passes the desktop's own validators.

    install_test.py --cmake CMAKE --build BUILD_DIR --version VERSION
"""
import argparse
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest

from commands import run

ARGS = None



def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="hoophop-install-")
        first = os.path.join(cls.tmp, "first")
        run([ARGS.cmake, "--install", ARGS.build, "--prefix", first])
        # The prefix moved whole, as an unpacked archive or a copied folder would be.
        cls.prefix = os.path.join(cls.tmp, "copied", "games")
        shutil.copytree(first, cls.prefix, symlinks=True)
        shutil.rmtree(first)
        cls.game = os.path.join(cls.prefix, "games", "hoophop")
        cls.elsewhere = os.path.join(cls.tmp, "elsewhere")
        os.makedirs(cls.elsewhere)
        cls.env = {k: v for k, v in os.environ.items() if k not in ("HOOPHOP_DATA", "DISPLAY", "WAYLAND_DISPLAY")}
        cls.env["XDG_DATA_HOME"] = os.path.join(cls.tmp, "xdg-data")
        cls.env["XDG_STATE_HOME"] = os.path.join(cls.tmp, "xdg-state")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def play(self, *args):
        return run([self.game, *args], cwd=self.elsewhere, env=self.env)

    def test_runs_from_the_copied_prefix_on_its_own_content(self):
        self.assertEqual(self.play("--version").stdout.split()[:2], ["hoophop", ARGS.version])
        clean = self.play("--validate").stdout
        self.assertIn("content is clean: " + os.path.join(self.prefix, "share", "hoophop"), clean)
        won = self.play("--headless", "--autoplay", "1", "--quiet").stdout
        self.assertIn("autoplay: won 1 of 1 levels, 0 error line(s)", won)
        # The bot played on a throwaway save: the working folder and the player's save are untouched.
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertFalse(os.path.exists(os.path.join(self.env["XDG_DATA_HOME"], "hoophop", "prefs.json")))

    def test_installs_the_content_without_the_authoring_notes(self):
        share = os.path.join(self.prefix, "share", "hoophop")
        self.assertTrue(os.path.isfile(os.path.join(share, "scene.json")))
        source = os.path.join(os.path.dirname(__file__), "..", "..", "data")
        for root, _, files in os.walk(source):
            for name in files:
                rel = os.path.relpath(os.path.join(root, name), source)
                with self.subTest(rel):
                    self.assertEqual(os.path.isfile(os.path.join(share, rel)), not name.endswith(".md"))

    def test_desktop_entry_starts_the_installed_game_with_its_icon(self):
        entry = os.path.join(self.prefix, "share", "applications", "hoophop.desktop")
        run(["desktop-file-validate", entry])
        with open(entry) as f:
            fields = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.assertEqual(fields["Exec"].split()[0], os.path.basename(self.game))
        hicolor = os.path.join(self.prefix, "share", "icons", "hicolor")
        sizes = sorted(os.listdir(hicolor))
        self.assertTrue(sizes)
        for size in sizes:
            with self.subTest(size):
                icon = os.path.join(hicolor, size, "apps", fields["Icon"] + ".png")
                w, h = png_size(icon)
                self.assertEqual(f"{w}x{h}", size)
        for needed in ("48x48", "256x256"):
            self.assertIn(needed, sizes)

    def test_appstream_metadata_is_valid_and_names_the_desktop_entry(self):
        folder = os.path.join(self.prefix, "share", "metainfo")
        (name,) = os.listdir(folder)
        path = os.path.join(folder, name)
        run(["appstreamcli", "validate", "--no-net", path])
        with open(path) as f:
            text = f.read()
        self.assertIn("<launchable type=\"desktop-id\">hoophop.desktop</launchable>", text)
        self.assertIn(f"<release version=\"{ARGS.version}\"", text)
        self.assertEqual(name, re.search(r"<id>([^<]+)</id>", text).group(1) + ".metainfo.xml")
        for shot in re.findall(r"<image[^>]*>[^<]*/(docs/[^<]+)</image>", text):
            with self.subTest(shot):
                self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(__file__), "..", "..", shot)))

    def test_manual_page_lists_every_option_the_files_and_the_exit_codes(self):
        page = run(["zcat", os.path.join(self.prefix, "share", "man", "man6", "hoophop.6.gz")]).stdout
        for section in ("OPTIONS", '"EXIT STATUS"', "FILES", "ENVIRONMENT"):
            self.assertIn(".SH " + section, page)
        options = set(re.findall(r"(--[a-z][a-z-]*)", self.play("--help").stdout))
        self.assertGreater(len(options), 3)
        for option in options:
            with self.subTest(option):
                self.assertIn(option.replace("-", r"\-"), page)
        for file in ("prefs.json", "events.jsonl", "hoophop.log"):
            self.assertIn(file, page)
        if shutil.which("man"):
            warnings = run(["man", "--warnings", "-l", "-Tutf8", os.path.join(self.prefix, "share", "man", "man6",
                                                                             "hoophop.6.gz")]).stderr
            self.assertEqual(warnings.strip(), "")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
