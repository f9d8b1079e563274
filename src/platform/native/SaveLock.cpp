/*
 * Guards a save with flock on a separate file, the open descriptor being the claim itself. Moving
 * hands the descriptor over and leaves -1 behind, so just one object closes it. Closing is what
 * releases the lock; the lock file stays on disk.
 */
#include "platform/native/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace Platform {

SaveLock::SaveLock(SaveLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::filesystem::path SaveLock::LockPath(const std::filesystem::path& save) {
    std::filesystem::path lock = save;
    lock += ".lock";
    return lock;
}

std::optional<SaveLock> SaveLock::Take(const std::filesystem::path& save, Outcome& outcome,
                                       std::string& fault) {
    const int descriptor =
        ::open(LockPath(save).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (descriptor < 0) {
        outcome = Outcome::Failed;
        fault = std::strerror(errno);
        return std::nullopt;
    }
    // Owning the descriptor before flock is tried means that the failure return below closes it as
    // well.
    SaveLock lock(descriptor);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means that another open descriptor holds a conflicting lock; other errors
        // say nothing about a second copy.
        outcome = errno == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
        fault = std::strerror(errno);
        return std::nullopt;
    }
    outcome = Outcome::Taken;
    return lock;
}

bool SaveLock::IsHeld(const std::filesystem::path& save) {
    const int descriptor = ::open(LockPath(save).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    // A shared request is refused while an exclusive lock is held, yet two such probes at once do
    // not block each other.
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

} // namespace Platform
