#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (libFuzzer, clang 14, ASan + UBSan: the `fuzz` preset) and
# runs each on its seed corpus for a bounded time. Seeds are made from data/ and the examples
# below at every run; what the fuzzer learns stays in build/fuzz/corpus/<target>. A crash, a hang
# or a sanitizer report is saved under build/fuzz/findings/<target>/ and fails the script.
#
#   bash scripts/fuzz.sh                       every target, 20 s each (what CI runs)
#   bash scripts/fuzz.sh --seconds 1800        a longer run
#   bash scripts/fuzz.sh --runs 1000000 save_decoder input_script
#   bash scripts/fuzz.sh --jobs 4 content_file four fuzzers on one target, sharing its corpus
#
# Replay a finding: build/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds=20
runs=""
jobs=1
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ ${#targets[@]} -gt 0 ]] || targets=(save_decoder input_script content_file data_folder command_line)

export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out="$root/build/fuzz"

# Seeds for one target in $out/seeds/<target>, made afresh.
make_seeds() {
  local t="$1" dir="$out/seeds/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$t" in
    save_decoder)
      printf '{"COINS": 60, "Level": 3}\n' > "$dir/save"
      printf '{\n  "COINS": -20,\n  "Level": 0,\n  "Stars": 2\n}\n' > "$dir/pretty"
      printf '{"COINS": 1e400, "Level": [1], "x": "3", "y": 2.5, "z": null}' > "$dir/bad-keys"
      printf '{}' > "$dir/empty-object"
      # Real JSON objects of every shape the game writes elsewhere.
      local n=0
      while IFS= read -r f; do cp "$f" "$dir/data-$((n++))"; done < <(find "$root/data" -name '*.json' | sort | head -20)
      ;;
    input_script)
      cat > "$dir/taps" <<'LINES'
# start, then throw at the first hoop
{"frame": 30, "type": "pointer_down", "x": 270, "y": 300}
{"frame": 31, "type": "pointer_up", "x": 270, "y": 300}
{"frame": 40, "type": "key_down", "key": "p"}
{"frame": 41, "type": "key_up", "key": "p"}
LINES
      printf '{"frame":1,"type":5}\n{"frame":2,"type":"pointer_down","x":1e300,"y":0}\n' > "$dir/bad-lines"
      ;;
    content_file)
      local n=0
      while IFS= read -r f; do cp "$f" "$dir/$(basename "$f" .json)-$((n++)).json"; done < <(find "$root/data" -name '*.json' | sort)
      ;;
    data_folder)
      # The whole real data folder, in the target's "=== path" form.
      (cd "$root/data" && find . -type f ! -name '*.md' | sort | sed 's|^\./||' | while IFS= read -r f; do
        printf '=== %s\n' "$f"; cat "$f"; printf '\n'; done) > "$dir/data"
      ;;
    command_line)
      printf -- '--headless\0--frames\0600\0--save\0/tmp/s.json' > "$dir/frames"
      printf -- '--headless\0--autoplay\0003\0--size\000540x960' > "$dir/autoplay"
      printf -- '--validate\0--data\0data' > "$dir/validate"
      printf -- '--help' > "$dir/help"
      printf -- '--screenshot\0menu.png\0--frames\0060\0--mute\0--quiet\0--dev' > "$dir/screenshot"
      ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  bin="$out/fuzz_$t"
  [[ -x "$bin" ]] || { echo "fuzz: no target '$t' (build/fuzz/fuzz_$t)" >&2; exit 2; }
  make_seeds "$t"
  corpus="$out/corpus/$t"
  findings="$out/findings/$t"
  mkdir -p "$corpus" "$findings"
  args=(-timeout=10 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/")
  if [[ -n "$runs" ]]; then args+=(-runs="$runs"); else args+=(-max_total_time="$seconds"); fi
  [[ "$t" == data_folder ]] && args+=(-max_len=1048576)
  [[ "$jobs" -gt 1 ]] && args+=(-jobs="$jobs" -workers="$jobs")
  echo "fuzz: $t"
  log="$out/fuzz-$t.log"
  # With --jobs the fuzzer writes a log per job into the folder it runs in: one folder a target.
  run="$out/run/$t"
  rm -rf "$run"
  mkdir -p "$run"
  if (cd "$run" && ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$bin" "${args[@]}" "$corpus" "$out/seeds/$t" > "$log" 2>&1); then
    # The stats of the run, or of each job (the main log repeats some of them).
    grep -hE "^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+ +DONE" "$log" "$run"/fuzz-*.log 2>/dev/null |
      awk '!seen[$0]++ { print "  " $0 }' || true
  else
    status=1
    echo "fuzz: $t FOUND A PROBLEM (log $log, inputs in $findings):" >&2
    grep -hE "ERROR|runtime error|SUMMARY|Test unit written" "$log" "$run"/fuzz-*.log 2>/dev/null | head -10 >&2 || tail -20 "$log" >&2
  fi
done
exit "$status"
