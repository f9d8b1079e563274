#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Raised by an object that refuses use after it was disposed.
class ObjectDisposedError : public std::logic_error {
public:
    explicit ObjectDisposedError(const std::string& objectName)
        : std::logic_error("Cannot access a disposed object: " + objectName) {}
};

} // namespace Engine
