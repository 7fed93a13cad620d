#pragma once
// A field naming a file inside the data folder by its path there ("audio/swish.ogg"), for files
// that are not content themselves (sound clips). Read from a JSON string; absolute paths, '..',
// '.' and empty parts and backslashes are refused where it is written, and the content loader
// also checks that the file is there and that no symbolic link leads it out of the folder.
#include <string>

#include "engine/core/FieldInterfaces.h"

namespace engine {

class DataFile : public CustomField {
public:
    std::string path;

    DataFile() = default;
    explicit DataFile(std::string p) : path(std::move(p)) {}

    bool Read(const nlohmann::json& json, std::string& error) override;
    void Write(nlohmann::json& out) const override;
    // Why a path may not name a file inside the data folder; empty when it may.
    static std::string Refusal(const std::string& path);
};

} // namespace engine
