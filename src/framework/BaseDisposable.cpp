/*
 * Ends an owner's life in a fixed order: kept operations, registered children, the OnDispose hook,
 * then attached engine objects. The header's templates go through the helpers here, and
 * _isDisposed makes registering, attaching and keeping refuse new work once Dispose has begun. A
 * pending operation sits in a set that its completion callback reaches through a weak pointer, so
 * completion or disposal, whichever comes first, takes it out.
 */
#include "framework/BaseDisposable.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace Vessik::Framework {

namespace {

// The class's own name without its namespaces, read from its mangled name: "N4Game11LevelEntityE" (or
// "11LevelEntity" outside any namespace) gives "LevelEntity". Other forms (templates, local classes)
// keep the mangled name. Reading only this much keeps the whole demangler out of the build; a
// message names a class, nothing more.
std::string ShortName(std::string_view mangled) {
    // For "N4Game11LevelEntityE" the loop reads 4 and "Game", then 11 and "LevelEntity", and
    // leaves "E", which closes a nested name.
    const bool nested = !mangled.empty() && mangled.front() == 'N';
    std::string_view rest = nested ? mangled.substr(1) : mangled;
    std::string_view last;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        std::size_t length = 0;
        std::size_t digits = 0;
        // The bound on length stops the sum before a long run of digits could overflow it.
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && length < rest.size())
            length = length * 10 + static_cast<std::size_t>(rest[digits++] - '0');
        if (length == 0 || length > rest.size() - digits)
            return std::string(mangled);
        last = rest.substr(digits, length);
        rest.remove_prefix(digits + length);
    }
    // Anything else left over, such as template arguments, means that the last part read is not
    // the whole class name.
    const bool complete = nested ? rest == "E" : rest.empty();
    return complete && !last.empty() ? std::string(last) : std::string(mangled);
}

} // namespace

// Does not call Dispose: children, the hook and engine objects are handled there alone, so it has
// to run while the owner still lives.
BaseDisposable::~BaseDisposable() = default;

void BaseDisposable::Dispose() {
    if (_isDisposed)
        return;
    // Set before anything is disposed, so a nested call to Dispose returns at once and callbacks
    // cannot register more.
    _isDisposed = true;

    if (_operations) {
        // The set is dropped first, so a completion callback run from here on finds no set.
        OperationSet operations = std::move(*_operations);
        _operations.reset();
        for (const auto& operation : operations)
            operation->Dispose();
    }

    if (_mainThreadDisposables) {
        // Nothing can be appended meanwhile: the owner already reads as disposed.
        auto& children = *_mainThreadDisposables;
        for (std::size_t i = children.size(); i-- > 0;) {
            // The copied handle shares ownership of the child through its own Dispose.
            Engine::DisposableHandle child = children[i];
            if (child)
                child->Dispose();
        }
        children.clear();
    }

    try {
        OnDispose();
    } catch (const std::exception& error) {
        Engine::Log::InfoFormat("This exception can be ignored. Disposable of {0}: {1}", ShortTypeName(),
                                error.what());
    } catch (...) {
        Engine::Log::InfoFormat("This exception can be ignored. Disposable of {0}: {1}", ShortTypeName(),
                                "unknown exception");
    }

    if (_engineObjects) {
        // Runs after OnDispose, so the hook comes before their destruction; an object that is
        // already gone is skipped through its Ref.
        for (const auto& object : *_engineObjects) {
            if (object.IsAlive())
                Engine::Object::Destroy(object.Get());
        }
    }
}

void BaseDisposable::LogDisposed() {
    Engine::Log::Info("disposed");
}

void BaseDisposable::Release(const Engine::IDisposable* disposable) {
    // Once disposal has begun the list must keep its length, since Dispose is walking it by index.
    if (!_mainThreadDisposables || _isDisposed)
        return;
    auto& children = *_mainThreadDisposables;
    // Searching from the back removes one entry, the newest: with B, A, C, A registered, releasing
    // A leaves B, A, C.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (children[i].get() == disposable) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void BaseDisposable::Register(Engine::DisposableHandle disposable) {
    if (!_mainThreadDisposables) {
        _mainThreadDisposables = std::make_unique<Registrations>();
        _mainThreadDisposables->reserve(1);
    }
    _mainThreadDisposables->push_back(std::move(disposable));
}

bool BaseDisposable::AttachEngineObject(Engine::Object* object) {
    if (_isDisposed) {
        LogDisposed();
        return false;
    }
    if (!Engine::Object::Exists(object)) {
        Engine::Log::Info("can't add null object");
        return false;
    }
    if (!_engineObjects) {
        _engineObjects = std::make_unique<EngineObjects>();
        _engineObjects->reserve(1);
    }
    // Stored as a Ref rather than a raw pointer, so Dispose can ask whether the object is still
    // alive.
    _engineObjects->emplace_back(object);
    return true;
}

// The shared gate of the KeepOperation overloads. Disposal is tested first, so a null argument to
// a disposed owner logs "disposed".
bool BaseDisposable::CanKeep(bool present) const {
    if (_isDisposed) {
        LogDisposed();
        return false;
    }
    if (!present) {
        Engine::Log::Info("can't keep null operation");
        return false;
    }
    return true;
}

std::shared_ptr<Extensions::Async::IAwaiter>
BaseDisposable::KeepOperation(std::shared_ptr<Extensions::Async::IAwaiter> awaiter) {
    if (!CanKeep(awaiter != nullptr))
        return nullptr;
    if (awaiter->IsCompleted())
        return awaiter;
    auto wrapper = Extensions::Async::AsyncOperationExtensions::AsDisposable(std::move(awaiter));
    TrackOperation(wrapper);
    return wrapper;
}

std::shared_ptr<Extensions::Async::IAwaiter>
BaseDisposable::KeepOperation(const Extensions::Async::Task& task) {
    if (!CanKeep(static_cast<bool>(task)))
        return nullptr;
    auto wrapper = Extensions::Async::AsyncOperationExtensions::AsDisposable(task);
    if (!wrapper->IsCompleted())
        TrackOperation(wrapper);
    return wrapper;
}

// TrackOperation calls this before taking its weak pointer, which needs the set to exist.
void BaseDisposable::AddOperation(Engine::DisposableHandle operation) {
    if (!_operations) {
        _operations = std::make_shared<OperationSet>();
        _operations->reserve(1);
    }
    _operations->push_back(std::move(operation));
}

void BaseDisposable::RemoveOperation(const std::weak_ptr<OperationSet>& operations,
                                     const Engine::IDisposable* operation) {
    auto set = operations.lock();
    if (!set)
        return;
    // The raw pointer serves only as a key to compare; it is not dereferenced.
    auto it = std::find_if(set->begin(), set->end(), [operation](const Engine::DisposableHandle& kept) {
        return kept.get() == operation;
    });
    if (it != set->end())
        set->erase(it);
}

std::string BaseDisposable::ShortTypeName() const {
    // Dereferencing this makes typeid report the object's dynamic class instead of BaseDisposable.
    return ShortName(typeid(*this).name());
}

} // namespace Vessik::Framework
