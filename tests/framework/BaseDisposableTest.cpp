/*
 * Checks the order and failure rules by which a BaseDisposable tears down what was registered on
 * it. Children, the owner's hook and the engine objects write to one shared journal as they go, so
 * a test compares the whole sequence at once, while LogCapture holds the messages for refused or
 * failing steps. Dispose marks the owner as disposed, then handles the children from newest to
 * oldest, the hook, and the engine objects in the order they were attached. A throwing hook is
 * logged and passed over, but a throwing child ends the sequence.
 */
#include "framework/BaseDisposable.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Object.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game::Testing {

using Journal = std::vector<std::string>;

// Stands in for a disposable child. It writes its journal entry before calling onDispose, so a
// child that throws still shows that it was reached.
class Child final : public Engine::IDisposable {
public:
    Child(Journal& journal, std::string name)
        : journal_(journal)
        , name_(std::move(name)) {}
    void Dispose() override {
        journal_.push_back("dispose " + name_);
        if (onDispose)
            onDispose();
    }
    std::function<void()> onDispose;

private:
    Journal& journal_;
    std::string name_;
};

class SceneThing final : public Engine::Object {
public:
    SceneThing(Journal& journal, std::string name)
        : journal_(journal)
        , name_(std::move(name)) {}

protected:
    void DestroyObject() override {
        journal_.push_back("destroy " + name_);
        // Marking the object destroyed is what lets IsAlive turn false and lets an owner skip it
        // later.
        MarkDestroyed();
    }

private:
    Journal& journal_;
    std::string name_;
};

// Exposes the protected registering operations to the tests.
class Owner : public Vessik::Framework::BaseDisposable {
public:
    explicit Owner(Journal& journal)
        : journal_(journal) {}

    using BaseDisposable::AddUnsafe;
    using BaseDisposable::AttachComponent;
    using BaseDisposable::KeepOperation;

    std::function<void()> hook;

protected:
    void OnDispose() override {
        // The entry comes before the hook is called, so a hook that throws is still visible in the
        // journal.
        journal_.push_back("hook");
        if (hook)
            hook();
    }

private:
    Journal& journal_;
};

// Exists for its name: the failure message is expected to show LevelEntity without the namespace.
class LevelEntity final : public Owner {
public:
    using Owner::Owner;
};

} // namespace Game::Testing

namespace {

using namespace Game::Testing;

class BaseDisposableTest : public ::testing::Test {
protected:
    std::shared_ptr<Child> MakeChild(const std::string& name) {
        return std::make_shared<Child>(journal, name);
    }
    // The test owns the engine object and hands the owner a raw pointer, so destroying it and
    // freeing its memory are separate steps.
    std::unique_ptr<SceneThing> MakeThing(const std::string& name) {
        return std::make_unique<SceneThing>(journal, name);
    }

    // The journal is declared before the owner because members are destroyed in reverse order and
    // the owner keeps a reference to it.
    Journal journal;
    Engine::LogCapture log;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>(journal);
};

TEST_F(BaseDisposableTest, DisposesChildrenNewestFirstThenHookThenEngineObjectsInOrder) {
    auto x = MakeThing("X");
    auto y = MakeThing("Y");
    std::shared_ptr<Child> a = owner->AddUnsafe(MakeChild("A"));
    owner->AddUnsafe(MakeChild("B"));
    EXPECT_EQ(owner->AttachComponent(x.get()), x.get());
    EXPECT_EQ(owner->AttachComponent(y.get()), y.get());
    owner->AddUnsafe(MakeChild("C"));
    ASSERT_NE(a, nullptr);

    owner->Dispose();
    // The second call must add nothing to the journal.
    owner->Dispose();
    EXPECT_TRUE(owner->IsDisposed());
    // C was registered after X and Y but still goes first: children and engine objects are kept
    // apart, and their orders run in opposite directions.
    EXPECT_EQ(journal, (Journal{"dispose C", "dispose B", "dispose A", "hook", "destroy X", "destroy Y"}));
    EXPECT_FALSE(x->IsAlive());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BaseDisposableTest, ChildRegisteredTwiceIsDisposedTwiceAndReleasedAfterDisposal) {
    auto child = MakeChild("A");
    std::weak_ptr<Child> weak = child;
    owner->AddUnsafe(child);
    owner->AddUnsafe(child);
    // From here only the owner's list keeps the child alive, which makes the expiry check below
    // meaningful.
    child.reset();
    owner->Dispose();
    // Registrations are not deduplicated, so a child added twice must cope with two Dispose calls.
    EXPECT_EQ(journal, (Journal{"dispose A", "dispose A", "hook"}));
    EXPECT_TRUE(weak.expired()) << "the emptied list lets go of its children";
}

TEST_F(BaseDisposableTest, NullIsRefusedSilentlyAndADisposedOwnerRefusesEverything) {
    EXPECT_EQ(owner->AddUnsafe(std::shared_ptr<Child>()), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    owner->Dispose();
    // Removes the hook entry of the first disposal, so that anything found later comes from the
    // refused objects.
    journal.clear();
    auto late = MakeChild("late");
    auto thing = MakeThing("T");
    EXPECT_EQ(owner->AddUnsafe(late), nullptr);
    EXPECT_EQ(owner->AttachComponent(thing.get()), nullptr);
    EXPECT_EQ(owner->KeepOperation(Vessik::Extensions::Async::Task::Create()), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: disposed", "info: disposed", "info: disposed"}));
    owner->Dispose();
    EXPECT_TRUE(journal.empty()) << "refused objects are neither stored nor disposed";
    EXPECT_TRUE(thing->IsAlive());
}

TEST_F(BaseDisposableTest, ChildRegisteringOnItsParentDuringDisposalIsRefused) {
    auto stray = MakeChild("stray");
    auto child = MakeChild("A");
    // The refusal shows that the owner already counts as disposed while its children are running.
    // If the mark were set later, the stray would be added to a list that is being emptied.
    child->onDispose = [&] { EXPECT_EQ(owner->AddUnsafe(stray), nullptr); };
    owner->AddUnsafe(child);
    owner->Dispose();
    EXPECT_EQ(journal, (Journal{"dispose A", "hook"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: disposed"}));
}

TEST_F(BaseDisposableTest, NullOrDestroyedEngineObjectsAreNotAttached) {
    auto gone = MakeThing("gone");
    Engine::Object::Destroy(gone.get());
    journal.clear();
    // The type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(owner->AttachComponent<Engine::Object>(nullptr), nullptr);
    // The destroyed object's memory is still valid here; it is refused for not being alive, with
    // the same message as null.
    EXPECT_EQ(owner->AttachComponent(gone.get()), nullptr);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"info: can't add null object", "info: can't add null object"}));
}

TEST_F(BaseDisposableTest, EngineObjectDestroyedElsewhereIsSkipped) {
    auto x = MakeThing("X");
    auto y = MakeThing("Y");
    owner->AttachComponent(x.get());
    owner->AttachComponent(y.get());
    Engine::Object::Destroy(x.get());
    x.reset(); // freed as well: the owner must not touch it
    owner->Dispose();
    // The first entry comes from the direct Destroy call. The owner then runs its hook and goes on
    // to Y, without a second entry for X.
    EXPECT_EQ(journal, (Journal{"destroy X", "hook", "destroy Y"}));
}

TEST_F(BaseDisposableTest, FailingHookIsLoggedWithTheShortClassNameAndDisposalGoesOn) {
    struct Case {
        std::function<void()> fail;
        std::string line;
    };
    // An exception derived from std::exception contributes its message, while a thrown int has
    // none and is reported as unknown.
    const Case cases[] = {
        {[] { throw std::runtime_error("view is gone"); },
         "info: This exception can be ignored. Disposable of LevelEntity: view is gone"},
        {[] { throw 42; },
         "info: This exception can be ignored. Disposable of LevelEntity: unknown exception"},
    };
    for (const Case& c : cases) {
        journal.clear();
        log.Clear();
        auto entity = std::make_shared<LevelEntity>(journal);
        auto thing = MakeThing("X");
        entity->AddUnsafe(MakeChild("A"));
        entity->AttachComponent(thing.get());
        entity->hook = c.fail;
        EXPECT_NO_THROW(entity->Dispose());
        EXPECT_TRUE(entity->IsDisposed());
        // The engine object is destroyed even though the hook before it threw.
        EXPECT_EQ(journal, (Journal{"dispose A", "hook", "destroy X"}));
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line}));
    }
}

TEST_F(BaseDisposableTest, FailingChildPropagatesAndSkipsTheRest) {
    auto thing = MakeThing("X");
    owner->AddUnsafe(MakeChild("A"));
    auto failing = owner->AddUnsafe(MakeChild("B"));
    // Set after registration, which works because AddUnsafe returns the same child it stored.
    failing->onDispose = [] { throw std::runtime_error("child failed"); };
    owner->AddUnsafe(MakeChild("C"));
    owner->AttachComponent(thing.get());

    EXPECT_THROW(owner->Dispose(), std::runtime_error);
    EXPECT_TRUE(owner->IsDisposed());
    // The owner was marked disposed before the failure, so this call does not resume the work. A,
    // the hook and the engine object stay unprocessed.
    owner->Dispose();
    EXPECT_EQ(journal, (Journal{"dispose C", "dispose B"}));
    EXPECT_TRUE(thing->IsAlive());
}

TEST_F(BaseDisposableTest, OwnerThatRegistersNothingAllocatesNothingBeyondItself) {
    // Without the reserved room, the hook's entry would make the vector grow and be counted as an
    // allocation of the disposal.
    journal.reserve(4); // the hook writes to the journal
    AllocationCounter::Scope scope;
    auto empty = std::make_shared<Owner>(journal);
    const std::size_t created = scope.Count();
    empty->Dispose();
    // make_shared places the object and its control block in one allocation, so a count of 1 means
    // the owner creates no lists until something is registered.
    EXPECT_EQ(created, 1u);
    EXPECT_EQ(scope.Count(), created);
}

} // namespace
