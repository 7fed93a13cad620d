#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of autoplay, again and again, on one save, and
checks the save after every kill:

- it is always a whole JSON object of keys to ints (never torn, never moved aside);
- "Level" and the coins never go backwards;
- the coins are accounted for: every won level pays 20 coins once its victory is claimed, and
  a claim that has begun is finished at the next start even when the kill came while its coins
  were flying (the save's "COINS_CLAIM" holds the balance the claim ends at). The only coins a
  kill may cost are those of a victory whose claim had not begun: 20 at a time, never part.

Half the kills (--aim) are aimed at the coins' flight: they wait for the bot's line of a won
level and strike within --aim-window seconds after it, the span in which the claim is tapped,
its coins fly and land (a few milliseconds of a headless run); the rest come at random moments.

Usage: python3 scripts/kill-test.py [--kills N] [--binary build/default/hoophop] [--seed S] [--aim F]
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

COINS_PER_LEVEL = 20


def read_save(path):
    with open(path, "rb") as f:
        data = json.loads(f.read())
    if not isinstance(data, dict) or not all(isinstance(v, int) and not isinstance(v, bool) for v in data.values()):
        raise ValueError("not an object of keys to ints: %r" % data)
    return data


def coins_of(save):
    coins = save.get("COINS", 0)
    return max(coins, save.get("COINS_CLAIM", coins))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--binary", default=os.path.join(here, "..", "build", "default", "hoophop"))
    ap.add_argument("--seed", type=int, default=9)
    ap.add_argument("--max-delay", type=float, default=2.0, help="longest run before a kill, seconds")
    ap.add_argument("--aim", type=float, default=0.5, help="share of the kills aimed just after a won level")
    ap.add_argument("--aim-window", type=float, default=0.012, help="how soon after the won level's line, seconds")
    args = ap.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="hoophop-kill-")
    save = os.path.join(work, "prefs.json")
    events = os.path.join(work, "events.jsonl")
    env = dict(os.environ, XDG_RUNTIME_DIR=os.environ.get("XDG_RUNTIME_DIR", work))
    command = [args.binary, "--headless", "--quiet", "--autoplay", "1000000", "--save", save, "--events", events]

    level = coins = lost = 0
    kills_in_flight = kills_after_win = problems = aimed = aimed_in_claim = 0
    started = time.monotonic()
    for kill in range(args.kills):
        aim = rng.random() < args.aim
        game = subprocess.Popen(command, stdout=subprocess.PIPE if aim else subprocess.DEVNULL,
                                stderr=subprocess.PIPE, env=env)
        if aim:
            # The line is printed (and flushed) as the victory screen comes up; the claim follows.
            for line in game.stdout:
                if b": won in " in line:
                    break
            time.sleep(rng.uniform(0.0, args.aim_window))
        else:
            time.sleep(rng.uniform(0.0, args.max_delay))
        game.send_signal(signal.SIGKILL)
        _, err = game.communicate()
        if game.returncode != -signal.SIGKILL:
            print("kill %d: the game ended on its own (%d): %s" % (kill, game.returncode, err.decode()[-400:]))
            problems += 1
            break
        if err.strip():
            print("kill %d: error lines: %s" % (kill, err.decode()[-400:]))
            problems += 1
        aside = [n for n in os.listdir(work) if ".corrupt-" in n]
        if aside:
            print("kill %d: the save was moved aside: %s" % (kill, aside))
            problems += 1
            break
        if not os.path.exists(save):
            if level or coins:
                print("kill %d: the save vanished" % kill)
                problems += 1
                break
            continue
        try:
            s = read_save(save)
        except (ValueError, OSError) as e:
            print("kill %d: corrupt save: %s" % (kill, e))
            problems += 1
            break
        new_level, new_coins = s.get("Level", 0), coins_of(s)
        if new_level < level or new_coins < coins:
            print("kill %d: went backwards: Level %d -> %d, coins %d -> %d" % (kill, level, new_level, coins, new_coins))
            problems += 1
        new_lost = new_level * COINS_PER_LEVEL - new_coins
        if new_lost % COINS_PER_LEVEL or new_lost - lost not in (0, COINS_PER_LEVEL):
            print("kill %d: coins not accounted for: Level %d, coins %d (%s), lost before %d" % (kill, new_level, new_coins, s, lost))
            problems += 1
        if "COINS_CLAIM" in s:
            kills_in_flight += 1
            aimed_in_claim += aim
        aimed += aim
        if new_lost > lost:
            kills_after_win += 1
        level, coins, lost = new_level, new_coins, max(lost, new_lost - new_lost % COINS_PER_LEVEL)

    # A clean start after the last kill finishes any claim cut short and plays on without an error.
    final = subprocess.run([args.binary, "--headless", "--autoplay", "1", "--save", save, "--events", events],
                           capture_output=True, env=env)
    after = read_save(save)
    # The lock file stays for the next run by design (only the lock goes with the process).
    leftovers = sorted(n for n in os.listdir(work) if n not in ("prefs.json", "prefs.json.lock", "events.jsonl"))
    if final.returncode != 0 or leftovers or "COINS_CLAIM" in after:
        print("clean start after the kills: exit %d, left behind %s, save %s\n%s" %
              (final.returncode, leftovers, after, final.stderr.decode()[-600:]))
        problems += 1
    seconds = time.monotonic() - started
    # A claim on disk means its coins were flying, or had landed and were not yet stored with a
    # later store: either way the next start paid what the save did not hold.
    print("%d kills in %.0f s (%d aimed just after a won level, %d of them with its claim begun): %d with a claim "
          "on disk, %d between a win and its claim (%d coins of unclaimed victories), final Level %d, COINS %d; "
          "%d problem(s)" %
          (kill + 1, seconds, aimed, aimed_in_claim, kills_in_flight, kills_after_win, lost, after.get("Level", 0),
           after.get("COINS", 0), problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
