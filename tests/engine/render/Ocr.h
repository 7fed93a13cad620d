#pragma once
// Reads one line of text from a PNG with tesseract (--psm 7); empty when it cannot run.
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::test {

inline bool OcrAvailable() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

// A PNG path in the temp folder that no other test process writes: test programs of several
// build trees run side by side, and a shared name lets one read another's crop.
inline std::string UniqueTempPng(const std::string& dir, const std::string& stem) {
    return dir + stem + "-" + std::to_string(getpid()) + ".png";
}

inline std::string RunOcr(const std::string& png) {
    // One thread: tesseract's own thread pool spins for a minute a crop on a loaded machine.
    std::string cmd = "OMP_THREAD_LIMIT=1 tesseract '" + png + "' - --psm 7 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return out;
}

} // namespace engine::test
