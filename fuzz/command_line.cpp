// The command-line parser on any argument list: the input is the arguments, NUL-separated.
// Parsing prints help and errors, silenced here (the sanitizers still report on the standard
// error); it must never crash, and the options it accepts must be values the game can use.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.setstate(std::ios::failbit);
    std::cerr.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"hoophop"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    if (args.size() > 64) return -1;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    hoophop::AppOptions o;
    if (hoophop::AppOptions::Parse(static_cast<int>(args.size()), argv.data(), o)) return 0; // refused, or --help
    // Accepted: every count and size is one the game can use.
    if (o.autoplay < 0) std::abort();
    bool sized = o.width != 0 || o.height != 0;
    if (sized && (o.width < hoophop::AppOptions::MIN_SIZE || o.width > hoophop::AppOptions::MAX_SIZE ||
                  o.height < hoophop::AppOptions::MIN_SIZE || o.height > hoophop::AppOptions::MAX_SIZE))
        std::abort();
    return 0;
}
