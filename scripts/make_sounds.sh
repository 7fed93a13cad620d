#!/usr/bin/env bash
# Remakes the game's sound clips (data/audio/clips/*.ogg) and the test tone of the audio tests
# from sox synthesis alone: no recorded or downloaded sound. The clips are committed; run this
# after changing a recipe, listen, and commit the new files.
#   bash scripts/make_sounds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make_sounds: needs sox (bash scripts/setup.sh --tests)" >&2; exit 1; }

out=data/audio/clips
mkdir -p "$out"
# Mono, 22.05 kHz Ogg Vorbis at quality 3: small files, and mono so any clip can sit in the world.
make() { local name=$1; shift; sox -n -r 22050 -c 1 -C 3 "$out/$name.ogg" "$@"; }

# A throw: a band of pink noise swelling and fading, its pitch rising with a bend.
make whoosh synth 0.32 pinknoise band 900 700 fade q 0.12 0.32 0.18 gain -2
# The ball through the net: bright noise, a sharp start and a short tail.
make swish synth 0.28 whitenoise gain -9 highpass 2500 lowpass 9000 fade t 0.005 0.28 0.22
# A ball on a body or the rim: a low sine knock with a touch of noise.
make thud synth 0.22 sine 80 synth 0.22 pinknoise mix lowpass 600 fade t 0 0.22 0.2 gain -1
# A ball on the ground that scored nothing: a soft, falling two-tone bloop, quiet on purpose.
make miss synth 0.16 sine 330-200 fade t 0.005 0.16 0.12 gain -12
# One coin into the counter: two bright partials, very short.
make coin synth 0.09 sine 1975 synth 0.09 sine mix 2960 fade t 0 0.09 0.08 gain -6
# The win: a rising major arpeggio and a held top note.
make win synth 0.11 triangle 523.25 fade t 0.005 0.11 0.02 : synth 0.11 triangle 659.25 fade t 0.005 0.11 0.02 \
  : synth 0.11 triangle 783.99 fade t 0.005 0.11 0.02 : synth 0.45 triangle 1046.5 fade t 0.005 0.45 0.35 gain -3
# The fail: two falling notes, darker.
make fail synth 0.18 sawtooth 392 lowpass 1500 fade t 0.005 0.18 0.03 \
  : synth 0.45 sawtooth 311.13 lowpass 1200 fade t 0.005 0.45 0.35 gain -8
# A button press: a tiny square click.
make click synth 0.035 square 1400 fade t 0 0.035 0.03 gain -14

# The audio tests' tone: a plain 440 Hz sine, for measuring pitch and panning.
tests=tests/engine/audio/fixture/audio/clips
mkdir -p "$tests"
sox -n -r 44100 -c 1 -C 5 "$tests/tone.ogg" synth 0.5 sine 440 gain -6

ls -l "$out" "$tests"
