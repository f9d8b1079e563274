#pragma once

#include "content/Fault.h"
#include "data/LevelSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Content {

// A level file of a pack, read when its level is first played.
class LevelFile final : public GameData::LevelSource {
public:
    // fileName is the name used in messages.
    LevelFile(std::filesystem::path path, std::string fileName);

    // What loading checks of it: that it can be read whole within the content files' limits and is
    // well-formed JSON. False with the faults added (a syntax error located as a full read locates it).
    bool Check(std::vector<Fault>& faults) const;
    std::unique_ptr<GameData::LevelInfo> Read(std::string& fault) const override;

private:
    std::filesystem::path path_;
    std::string fileName_;
};

} // namespace Content
