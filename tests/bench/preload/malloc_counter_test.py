#!/usr/bin/env python3
"""The allocation counter loaded into the real game from outside (LD_PRELOAD): it counts exactly
the frames HH_MALLOC_FRAMES names, says when the run never got there, and refuses a setting it
cannot read before the game starts.

    malloc_counter_test.py --counter libhh_malloc_counter.so --game hoophop --data DATA_DIR
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(work, env, *game_args, program=None):
    """The game headless (or PROGRAM) under the counter; (exit code, stderr, count file or None)."""
    count = os.path.join(work, "count")
    if os.path.exists(count):
        os.remove(count)
    full = dict(os.environ, XDG_RUNTIME_DIR=work, LD_PRELOAD=ARGS.counter, HH_MALLOC_COUNT=count, **env)
    command = program or [ARGS.game, "--headless", "--quiet", "--data", ARGS.data, "--save",
                          os.path.join(work, "save"), "--events", os.path.join(work, "events"), *game_args]
    done = subprocess.run(command, env=full, cwd=work, capture_output=True, text=True, timeout=120)
    text = None
    if os.path.exists(count):
        with open(count) as f:
            text = f.read()
    return done.returncode, done.stderr, text


class MallocCounterTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.work = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def test_refuses_what_it_cannot_read(self):
        cases = [
            ({"HH_MALLOC_FRAMES": ""}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "600"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "600.."}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "..600"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "0..5"}, "HH_MALLOC_FRAMES"),       # frame 0 never ends
            ({"HH_MALLOC_FRAMES": "5..5"}, "HH_MALLOC_FRAMES"),       # no frames
            ({"HH_MALLOC_FRAMES": "6..5"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "-1..5"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "+1..5"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": " 1..5"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "1..5 "}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "1..2..3"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "1..0x10"}, "HH_MALLOC_FRAMES"),
            ({"HH_MALLOC_FRAMES": "1..1234567890123"}, "HH_MALLOC_FRAMES"),  # past 12 digits
            ({"HH_MALLOC_TRACE_FROM": "12abc"}, "HH_MALLOC_TRACE_FROM"),
            ({"HH_MALLOC_TRACE_FROM": "-3"}, "HH_MALLOC_TRACE_FROM"),
            ({"HH_MALLOC_FRAMES": "1..5", "HH_MALLOC_TRACE": "yes"}, "HH_MALLOC_TRACE"),
            ({"HH_MALLOC_TRACE": "1"}, "HH_MALLOC_TRACE"),            # nothing named to trace
        ]
        for env, name in cases:
            with self.subTest(env=env):
                code, err, count = run(self.work, env, "--frames", "3")
                self.assertEqual(code, 2, err)
                self.assertRegex(err, r"malloc counter: " + name + r'=".*" refused: ')
                self.assertIsNone(count, "a refused setting wrote a count")

    def test_counts_only_the_frames_named(self):
        code, err, whole = run(self.work, {}, "--frames", "12", "--autoplay", "1")
        self.assertEqual(code, 0, err)
        whole = int(re.fullmatch(r"allocations (\d+)\n", whole).group(1))
        code, err, text = run(self.work, {"HH_MALLOC_FRAMES": "2..12", "HH_MALLOC_TRACE": "1"},
                              "--frames", "12", "--autoplay", "1")
        self.assertEqual(code, 0, err)
        counted = int(re.fullmatch(r"frames 2\.\.12 allocations (\d+)\n", text).group(1))
        # The program's start and end allocate; the frames between are a part of it.
        self.assertLess(counted, whole)
        # The trace holds one mark per counted frame, 3 to 12, and exactly the counted allocations.
        self.assertEqual([int(f) for f in re.findall(r"^=== frame (\d+) \(counted\)$", err, re.M)],
                         list(range(3, 13)))
        self.assertEqual(err.count("--- allocation\n"), counted)
        # The same frames untraced: the same count.
        code, err, again = run(self.work, {"HH_MALLOC_FRAMES": "2..12"}, "--frames", "12", "--autoplay", "1")
        self.assertEqual(again, text, err)

    def test_says_when_the_frames_were_not_reached(self):
        code, err, text = run(self.work, {"HH_MALLOC_FRAMES": "5..10"}, "--frames", "8")
        self.assertEqual(code, 0, err)
        self.assertEqual(text, "frames 5..10 not reached: the run ended after 8 frames\n")

    def test_a_program_without_frames_writes_no_count(self):
        # What the game starts inherits the preload: it must not overwrite the game's count.
        code, err, text = run(self.work, {"HH_MALLOC_FRAMES": "5..10"}, program=["/bin/true"])
        self.assertEqual(code, 0, err)
        self.assertIsNone(text)
        self.assertIn("no frame ended in this process", err)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--counter", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.counter, ARGS.game, ARGS.data = (os.path.abspath(p) for p in (ARGS.counter, ARGS.game, ARGS.data))
    unittest.main(argv=[sys.argv[0], *rest])
