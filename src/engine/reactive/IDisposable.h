#pragma once

#include <memory>

namespace Engine {

// Anything that owns a resource that ends with one call.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Subscription handles and owned children travel as shared handles: the same object may be
// registered with an owner and also kept in a field.
using DisposableHandle = std::shared_ptr<IDisposable>;

// A handle that ends nothing; shared, so handing it out allocates nothing.
DisposableHandle EmptyDisposable();

} // namespace Engine
