// Cost of one stored preferences change (write temporary file, fsync, rename, fsync directory).
// The game stores a few values at each level end, so a millisecond would still be fine; this
// keeps an eye on it. Set HOOPHOP_BENCH_DIR to measure on another disk (default: the temp dir).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FilePreferences.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchDir() {
    const char* env = std::getenv("HOOPHOP_BENCH_DIR");
    fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    return base / ("hh-bench-prefs-" + std::to_string(::getpid()));
}

// Arg: how many keys the store holds (the whole object is written on every change).
void BM_FilePreferencesSetInt(benchmark::State& state) {
    fs::path dir = BenchDir();
    fs::remove_all(dir);
    {
        engine::FilePreferences prefs(dir / "prefs.json");
        for (int k = 0; k < state.range(0); ++k) prefs.SetInt("Key" + std::to_string(k), k);
        int i = 0;
        for (auto _ : state) prefs.SetInt("Level", ++i);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FilePreferencesSetInt)->Arg(2)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
