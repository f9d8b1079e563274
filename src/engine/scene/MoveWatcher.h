#pragma once

namespace Engine {

// Told when a watched transform's world placement goes stale: it, or a transform above it, moved or
// changed parent. Watchers of one transform form a list through themselves, so watching allocates
// nothing.
class MoveWatcher {
public:
    virtual ~MoveWatcher() = default;
    virtual void OnMoved() = 0;

protected:
    MoveWatcher() = default;
    MoveWatcher(const MoveWatcher&) = delete;
    MoveWatcher& operator=(const MoveWatcher&) = delete;

private:
    friend class Transform;
    MoveWatcher* nextWatcher_ = nullptr;
};

} // namespace Engine
