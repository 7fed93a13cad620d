#pragma once
// Reads one line of text from a PNG with tesseract (--psm 7); empty when it cannot run.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::test {

inline bool OcrAvailable() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

inline std::string RunOcr(const std::string& png) {
    std::string cmd = "tesseract '" + png + "' - --psm 7 2>/dev/null";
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
