#include "framework/BaseDisposable.h"

#include "engine/log/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace Vessik::Framework {

namespace {

// "Game::LevelEntity" -> "LevelEntity"; namespaces inside template arguments are kept.
std::string StripNamespaces(std::string_view name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(name.substr(start));
}

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace

BaseDisposable::~BaseDisposable() = default;

void BaseDisposable::Dispose() {
    if (_isDisposed)
        return;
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
    if (!_mainThreadDisposables || _isDisposed)
        return;
    auto& children = *_mainThreadDisposables;
    for (std::size_t i = children.size(); i-- > 0;) {
        if (children[i].get() == disposable) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void BaseDisposable::Register(Engine::DisposableHandle disposable) {
    if (!_mainThreadDisposables) {
        _mainThreadDisposables = std::make_unique<std::vector<Engine::DisposableHandle>>();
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
        _engineObjects = std::make_unique<std::vector<Engine::Ref<Engine::Object>>>();
        _engineObjects->reserve(1);
    }
    _engineObjects->emplace_back(object);
    return true;
}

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
    auto it = std::find_if(set->begin(), set->end(), [operation](const Engine::DisposableHandle& kept) {
        return kept.get() == operation;
    });
    if (it != set->end())
        set->erase(it);
}

std::string BaseDisposable::ShortTypeName() const {
    return StripNamespaces(Demangle(typeid(*this).name()));
}

} // namespace Vessik::Framework
