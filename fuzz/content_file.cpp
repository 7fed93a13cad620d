// One content file of any bytes in the real data folder, checked as --validate checks a file:
// loaded with everything it refers to, every problem reported, nothing crashing.
#include <cstdint>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentValidator.h"
#include "fuzz/support/ScratchData.h"
#include "game/GameSeam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& scratch = hoophop::fuzz::ScratchData::Instance();
    hoophop::fuzz::ScratchData::Write(scratch.Data() / "fuzz" / "input.json",
                                      std::string(reinterpret_cast<const char*>(data), size));
    engine::AssetDatabase db(scratch.Data(), hoophop::GameTypeRegistry(), hoophop::LayerByName);
    engine::ContentValidator(db).ValidateFile("fuzz/input");
    return 0;
}
