#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The claim of one running copy of the game on its save: an exclusive lock on the file beside it
// named "<save>.lock", held for as long as this object lives and dropped by the system when the
// process ends, however it ends. A second copy finds the lock taken and must not write the save.
class SaveLock {
public:
    enum class Outcome { Taken, InUse, Failed };

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // The lock of `save`, when no other copy holds it. `outcome` says why there is none; on Failed,
    // `fault` says what went wrong.
    static std::optional<SaveLock> Take(const std::filesystem::path& save, Outcome& outcome,
                                        std::string& fault);
    // Whether a running copy holds the lock of `save` now. Creates nothing.
    static bool IsHeld(const std::filesystem::path& save);

    static std::filesystem::path LockPath(const std::filesystem::path& save);

private:
    explicit SaveLock(int descriptor)
        : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

} // namespace Platform
