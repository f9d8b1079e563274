/*
 * Keeps a scene's objects in creation order, copies templates into it and runs its components
 * through Awake, Start, Update and routines. A copy is made in passes: the tree with its
 * components, then the field values with references remapped, then Awake, so a waking component
 * finds the whole copy in place. In a running scene, attaching queues a component for RunStarts,
 * and RunUpdates passes it over until it has started. Destroying only marks and queues;
 * FreeDestroyed takes the dead out of the work lists before it frees their memory. Callbacks may
 * add or destroy objects, so the loops that call them go by index or over a list set aside.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>

namespace Engine {

namespace {

// Memory handed out from a caller's buffer, then from the heap once the buffer is used up; nothing
// is given back before the arena goes. (What std::pmr::monotonic_buffer_resource does; the web
// build's C++ library has no <memory_resource>.)
class Arena {
public:
    Arena(std::byte* buffer, std::size_t size)
        : next_(buffer)
        , left_(size) {}
    // Not copyable: allocators hold the arena's address, and two arenas over one buffer would hand
    // out the same bytes twice.
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* Allocate(std::size_t bytes, std::size_t alignment) {
        void* at = next_;
        // std::align moves `at` up to the alignment and takes the padding off left_; if the block
        // does not fit, it changes neither, so a smaller block may still fit later. With next_ at
        // offset 3, 32 bytes left and 16 wanted at alignment 8, the block starts at 8, left_ drops
        // to 27 and then 11, and next_ becomes 24.
        if (std::align(alignment, bytes, at, left_)) {
            next_ = static_cast<std::byte*>(at) + bytes;
            left_ -= bytes;
            return at;
        }
        // new[] aligns for every fundamental type, which is all a copy's bookkeeping holds.
        spilled_.push_back(std::make_unique<std::byte[]>(bytes));
        return spilled_.back().get();
    }

private:
    void* next_;
    std::size_t left_;
    std::vector<std::unique_ptr<std::byte[]>> spilled_;
};

// Lets standard containers draw on an Arena. It holds a plain pointer, so the arena must be
// declared before the containers that use it and outlive them.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(Arena* arena) noexcept
        : arena_(arena) {}
    // Containers may convert the allocator to another element type for their internal blocks; the
    // converted one draws on the same arena.
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept // NOLINT: converts like every allocator
        : arena_(other.Source()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T))); }
    // A vector that grows leaves its old block behind in the arena until the arena goes, so
    // reserving or reusing a vector saves buffer space.
    void deallocate(T*, std::size_t) noexcept {}
    Arena* Source() const noexcept { return arena_; }
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) noexcept {
        return a.arena_ == b.arena_;
    }

private:
    Arena* arena_;
};

template <class T>
using ArenaVector = std::vector<T, ArenaAllocator<T>>;

// Texts are read by address: the original outlives the copy of its fields.
using FieldValue = std::variant<float, int, bool, const std::string*, glm::vec3, glm::vec4, const Object*>;
using FieldValues = ArenaVector<FieldValue>;
using OriginalObjects = ArenaVector<const Object*>;
using CopiedObjects = ArenaVector<Object*>;

// Reads a component's declared fields in declaration order.
class FieldReader final : public FieldVisitor {
public:
    explicit FieldReader(FieldValues& values)
        : values_(values) {}
    void Field(std::string_view, float& v) override { values_.emplace_back(v); }
    void Field(std::string_view, int& v) override { values_.emplace_back(v); }
    void Field(std::string_view, bool& v) override { values_.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { values_.emplace_back(&v); }
    void Field(std::string_view, glm::vec3& v) override { values_.emplace_back(v); }
    void Field(std::string_view, glm::vec4& v) override { values_.emplace_back(v); }
    // Get() gives null for a destroyed object, so a dead reference in the original becomes a null
    // one in the copy.
    void Field(std::string_view, Ref<GameObject>& v) override {
        values_.emplace_back(static_cast<const Object*>(v.Get()));
    }
    void ComponentField(std::string_view, ComponentRefSlot& slot) override {
        values_.emplace_back(static_cast<const Object*>(slot.Get()));
    }

private:
    FieldValues& values_;
};

// Writes the values read from the original into the copy, remapping references that point into the
// copied tree to their counterparts; references to objects outside the tree are kept.
class FieldWriter final : public FieldVisitor {
public:
    // Relies on VisitFields naming the same fields in the same order for original and copy: values
    // are matched by position alone, and the names are ignored.
    FieldWriter(const FieldValues& values, const OriginalObjects& from, const CopiedObjects& to)
        : values_(values)
        , from_(from)
        , to_(to) {}

    void Field(std::string_view, float& v) override { Take(v); }
    void Field(std::string_view, int& v) override { Take(v); }
    void Field(std::string_view, bool& v) override { Take(v); }
    void Field(std::string_view, std::string& v) override {
        if (next_ < values_.size())
            if (const auto* text = std::get_if<const std::string*>(&values_[next_]))
                v = **text;
        // Steps on even when nothing was taken, so that one mismatch does not shift the fields
        // after it.
        ++next_;
    }
    void Field(std::string_view, glm::vec3& v) override { Take(v); }
    void Field(std::string_view, glm::vec4& v) override { Take(v); }
    void Field(std::string_view, Ref<GameObject>& v) override {
        v = Ref<GameObject>(static_cast<GameObject*>(Remap(NextReference())));
    }
    void ComponentField(std::string_view, ComponentRefSlot& slot) override {
        // The counterpart was made by the original component's CreateSame, and a kept outside
        // reference was read from the same kind of slot.
        slot.Set(static_cast<Component*>(Remap(NextReference())));
    }

private:
    template <class T>
    void Take(T& v) {
        // With no value left, or one of another type, the field keeps what the new component was
        // built with.
        if (next_ < values_.size())
            if (const T* value = std::get_if<T>(&values_[next_]))
                v = *value;
        ++next_;
    }
    const Object* NextReference() {
        const Object* ref = nullptr;
        if (next_ < values_.size())
            if (auto* value = std::get_if<const Object*>(&values_[next_]))
                ref = *value;
        ++next_;
        return ref;
    }
    // from_ and to_ run in step, so the index found in one names the counterpart in the other. A
    // deferred child of a part table is in neither, so a field naming it goes on naming the
    // template's child.
    Object* Remap(const Object* original) const {
        if (original == nullptr)
            return nullptr;
        for (std::size_t i = 0; i < from_.size(); ++i)
            if (from_[i] == original)
                return to_[i];
        return const_cast<Object*>(original);
    }

    const FieldValues& values_;
    const OriginalObjects& from_;
    const CopiedObjects& to_;
    std::size_t next_ = 0;
};

} // namespace

// Every object of a template and its copy, side by side, and where the components are among them.
struct Scene::CopyMap {
    explicit CopyMap(Arena* arena)
        : from(ArenaAllocator<const Object*>(arena))
        , to(ArenaAllocator<Object*>(arena))
        , components(ArenaAllocator<std::size_t>(arena)) {}
    OriginalObjects from;
    CopiedObjects to;
    // Indices into both lists, since objects and components are mixed there. A root with two
    // components and a child with one gives root, c1, c2, child, c3, and the indices 1, 2 and 4.
    ArenaVector<std::size_t> components;
};

Runtime& Scene::GetRuntime() const {
    if (runtime_ == nullptr)
        throw std::logic_error("A scene of templates belongs to no runtime");
    return *runtime_;
}

// Destroying calls back into the scene's lists, so both steps happen here, while those members
// still exist.
Scene::~Scene() {
    DestroyAll();
    FreeDestroyed();
}

GameObject* Scene::CreateGameObject(std::string_view name, Transform* parent) {
    GameObject* object = Adopt(std::make_unique<GameObject>(*this, name));
    if (parent)
        object->GetTransform().SetParent(parent, false);
    return object;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    // The place is the object's index in objects_. FreeObject finds the slot by it, and the drawn
    // list is ordered by it, so it must be renumbered whenever objects_ is compacted.
    object->scenePlace_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::move(object));
    ++liveObjects_;
    return objects_.back().get();
}

// For an original in a running scene this is the table it already shares. For a template it is
// worked out at the first copy and kept; partsKnown_ tells a null that means "no parts" from one
// that means "not asked yet".
const std::shared_ptr<const PartTable>& Scene::PartsOfCopies(const GameObject& original) {
    if (original.GetScene().IsRunning() || original.partsKnown_)
        return original.parts_;
    auto& cache = const_cast<GameObject&>(original);
    cache.parts_ = PartTable::For(original);
    cache.partsKnown_ = true;
    return original.parts_;
}

// Adds the tree below `original` parent first, filling `map` on the way. Fields are not written
// here, because a reference may point to an object further on that has no copy yet.
GameObject* Scene::CopyTree(const GameObject& original, Transform* parent, CopyMap& map) {
    GameObject* copy = Adopt(std::make_unique<GameObject>(*this, std::string_view()));
    // Sharing the string avoids making a new one for each copy; SetName on either object replaces
    // its own pointer and leaves the other's name alone.
    copy->name_ = original.name_;
    map.from.push_back(&original);
    map.to.push_back(copy);
    copy->activeSelf_ = original.activeSelf_;
    // Only a template's own children can be parts: a live original's children are all objects.
    const PartTable* kept = nullptr;
    if (running_) {
        copy->parts_ = PartsOfCopies(original);
        // The holder draws its parts itself, so they count as one drawn part however many there
        // are. OnObjectDestroyed takes that one off again.
        if (copy->parts_ != nullptr) {
            if (!copy->parts_->Parts().empty())
                AddDrawnPart(*copy);
            if (!original.GetScene().IsRunning())
                kept = copy->parts_.get();
        }
    }
    Transform& t = copy->GetTransform();
    if (parent)
        t.SetParent(parent, false);
    const Transform& source = original.GetTransform();
    t.SetLocalPosition(source.LocalPosition());
    t.SetLocalRotation(source.LocalRotation());
    t.SetLocalScale(source.LocalScale());
    copy->components_.reserve(original.Components().size());
    for (const auto& component : original.Components()) {
        if (!component->IsAlive())
            continue;
        auto same = component->CreateSame();
        // Set directly rather than through Attach, which would call Awake before the fields hold
        // their values.
        same->owner_ = copy;
        // Taken before the push, so it is the index the component is about to get.
        map.components.push_back(map.from.size());
        map.from.push_back(component.get());
        map.to.push_back(same.get());
        copy->components_.push_back(std::move(same));
    }
    // The deferred child is never among the parts, so the two add up without overlap: of five
    // children with three parts and one deferred, room is reserved for one.
    const std::size_t notMade =
        kept != nullptr ? kept->Parts().size() + (kept->Deferred() != nullptr ? 1 : 0) : 0;
    t.ReserveChildren(source.ChildCount() - notMade);
    for (const Transform* child : source.Children())
        if (child->Owner().IsAlive() &&
            (kept == nullptr || (!kept->Holds(child->Owner()) && kept->Deferred() != &child->Owner())))
            CopyTree(child->Owner(), &t, map);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    if (!original.IsAlive())
        return nullptr;
    // The bookkeeping of a copy stays on the stack unless the template is large.
    std::array<std::byte, 8192> stack;
    Arena arena(stack.data(), stack.size());
    CopyMap map(&arena);
    GameObject* root = CopyTree(original, parent, map);
    FieldValues values{ArenaAllocator<FieldValue>(&arena)};
    // The map is complete by now, so references forward, backward or in a circle all find their
    // counterparts.
    for (const std::size_t i : map.components) {
        values.clear();
        FieldReader reader(values);
        // VisitFields takes fields by mutable reference, hence the cast; FieldReader only reads
        // through them.
        const_cast<Component*>(static_cast<const Component*>(map.from[i]))->VisitFields(reader);
        FieldWriter writer(values, map.from, map.to);
        static_cast<Component*>(map.to[i])->VisitFields(writer);
    }
    // A separate pass, so that no Awake runs while another component of the copy still has
    // unwritten fields. An Awake may destroy parts of the copy; the pointers in the map stay valid
    // because memory is freed only in FreeDestroyed.
    for (const std::size_t i : map.components)
        OnComponentAttached(*static_cast<Component*>(map.to[i]));
    return root;
}

// In a running scene the components' Awake has already run by the time the position and rotation
// are set, so Awake sees the template's local placement; code that needs the final one belongs in
// Start.
GameObject* Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    GameObject* root = Instantiate(original, parent);
    if (root) {
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    return root;
}

// Does nothing in a scene that does not run, so the components of templates never wake, start or
// update.
void Scene::OnComponentAttached(Component& component) {
    if (!running_)
        return;
    if (!component.awoken_) {
        // Set before the call, so that a component is not woken a second time should it come
        // through here again.
        component.awoken_ = true;
        component.Awake();
    }
    // A component destroyed in its own Awake joins no list and is not counted as drawn.
    if (!component.IsAlive())
        return;
    if (component.IsDrawn()) {
        // Remembered on the component, so that its destruction takes off exactly what was added
        // here.
        component.countedAsDrawn_ = true;
        AddDrawnPart(component.GetGameObject());
    }
    // Numbered after Awake, so a component that Awake adds gets the lower number: if A's Awake
    // adds B, B is 1 and A is 2, and B starts first. Numbers only grow, which keeps pendingStart_
    // sorted for the merge in RunStarts.
    component.startSequence_ = ++startSequence_;
    pendingStart_.push_back(&component);
    if (component.WantsUpdate())
        updatables_.push_back(&component);
}

void Scene::OnObjectDestroyed(GameObject& object) {
    // Outside a running scene parts_ is only the table kept for copies and was never counted as
    // drawn.
    if (running_ && object.parts_ != nullptr && !object.parts_->Parts().empty())
        RemoveDrawnPart(object);
    hasDestroyed_ = true;
    --liveObjects_;
    destroyedObjects_.push_back(&object);
}

void Scene::AddDrawnPart(GameObject& object) {
    if (object.drawnParts_++ > 0)
        return;
    // An object newer than every one listed comes last. One that joins late (a drawn component added
    // to an older object) is put among the others by its place in the creation-order list, and those
    // after it move up.
    std::size_t at = drawn_.size();
    // With places 2, 5, a gap and 9 listed, place 6 steps back past 9 and the gap and goes in
    // right after 5.
    if (drawn_.empty() || object.scenePlace_ > lastDrawnPlace_)
        lastDrawnPlace_ = object.scenePlace_;
    else
        while (at > 0 && (drawn_[at - 1] == nullptr || drawn_[at - 1]->scenePlace_ > object.scenePlace_))
            --at;
    drawn_.insert(drawn_.begin() + static_cast<std::ptrdiff_t>(at), &object);
    for (std::size_t i = at; i < drawn_.size(); ++i)
        if (drawn_[i] != nullptr)
            drawn_[i]->drawnIndex_ = static_cast<std::uint32_t>(i);
}

void Scene::RemoveDrawnPart(GameObject& object) {
    if (object.drawnParts_ == 0 || --object.drawnParts_ > 0)
        return;
    // A gap instead of an erase keeps the drawnIndex_ of the others valid and costs the same for
    // any list length. Readers of drawn_ must expect nulls until CompactDrawn.
    drawn_[object.drawnIndex_] = nullptr;
    ++drawnGaps_;
}

void Scene::CompactDrawn() {
    std::erase(drawn_, nullptr);
    for (std::size_t i = 0; i < drawn_.size(); ++i)
        drawn_[i]->drawnIndex_ = static_cast<std::uint32_t>(i);
    drawnGaps_ = 0;
}

void Scene::OnComponentDestroyed(Component& component) {
    GameObject& owner = component.GetGameObject();
    if (component.countedAsDrawn_) {
        component.countedAsDrawn_ = false;
        RemoveDrawnPart(owner);
    }
    hasDestroyed_ = true;
    // The flag keeps an owner from being queued twice. DestroyObject destroys the components while
    // their owner is still alive, so an owner queued here may be dead by the time of the sweep.
    if (owner.IsAlive() && !owner.sweepQueued_) {
        owner.sweepQueued_ = true;
        componentsToSweep_.push_back(&owner);
    }
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object && object->IsAlive() && object->GetTransform().Parent() == nullptr)
            roots.push_back(object.get());
    return roots;
}

std::size_t Scene::LiveObjectCount() const {
    return liveObjects_;
}

void Scene::ForEachLiveObject(const std::function<void(GameObject&)>& visit) const {
    // The size is read again each turn, so objects created by `visit` are visited too.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && objects_[i]->IsAlive())
            visit(*objects_[i]);
}

bool Scene::QueuedBefore(const Component* a, const Component* b) {
    return a->startSequence_ < b->startSequence_;
}

// The standard heap functions keep the greatest element in front; with the order reversed, that is
// the component queued earliest.
bool Scene::QueuedAfter(const Component* a, const Component* b) {
    return QueuedBefore(b, a);
}

void Scene::RunStarts() {
    if (pendingStart_.empty() && woken_.empty())
        return;
    // Newly queued and woken components, in queue order; ones added or woken behind the look's place
    // by a Start wait for the next frame. The lists keep their room, so a steady frame allocates nothing.
    std::sort(woken_.begin(), woken_.end(), QueuedBefore);
    startBatch_.clear();
    std::merge(woken_.begin(), woken_.end(), pendingStart_.begin(), pendingStart_.end(),
               std::back_inserter(startBatch_), QueuedBefore);
    // Emptied before any Start runs, because a Start may add to both lists for the next frame.
    woken_.clear();
    pendingStart_.clear();
    startPassRunning_ = true;
    std::size_t next = 0;
    while (Component* component = NextToStart(next)) {
        startPassAt_ = component->startSequence_;
        if (!component->IsAlive() || component->started_)
            continue;
        if (!component->GetGameObject().ActiveInHierarchy()) {
            // A parked component is in no queue; Wake finds it through its object once that is
            // switched on.
            component->parked_ = true;
            continue;
        }
        component->started_ = true;
        component->Start();
    }
    startPassRunning_ = false;
}

// Merges the batch with the heap of components woken during the pass, lowest sequence first. Null
// means both are used up, which ends the pass.
Component* Scene::NextToStart(std::size_t& next) {
    const bool batchLeft = next < startBatch_.size();
    if (!lateWoken_.empty() && (!batchLeft || QueuedBefore(lateWoken_.front(), startBatch_[next]))) {
        std::pop_heap(lateWoken_.begin(), lateWoken_.end(), QueuedAfter);
        Component* component = lateWoken_.back();
        lateWoken_.pop_back();
        return component;
    }
    return batchLeft ? startBatch_[next++] : nullptr;
}

void Scene::WakeWaitingStarts(GameObject& object) {
    // A new object being put together has nothing parked below it yet.
    if (!running_ || !object.IsAlive() ||
        (object.components_.empty() && object.GetTransform().Children().empty()))
        return;
    // Under a parent that is still off nothing is woken; switching on that parent walks down to
    // here later.
    if (object.ActiveInHierarchy())
        Wake(object);
}

void Scene::Wake(GameObject& object) {
    for (const auto& component : object.components_) {
        if (!component->parked_ || !component->IsAlive())
            continue;
        component->parked_ = false;
        // A component whose turn is still to come joins this pass, the others wait for the next.
        // If the Start of number 4 switches on an object with 3 and 5 parked, 5 starts in this
        // pass and 3 in the next frame.
        if (startPassRunning_ && component->startSequence_ > startPassAt_) {
            lateWoken_.push_back(component.get());
            std::push_heap(lateWoken_.begin(), lateWoken_.end(), QueuedAfter);
        } else {
            woken_.push_back(component.get());
        }
    }
    // A child that is itself off shuts off all below it, so the walk stops there.
    for (Transform* child : object.GetTransform().Children())
        if (child->Owner().IsAlive() && child->Owner().ActiveSelf())
            Wake(child->Owner());
}

void Scene::RunUpdates() {
    // Components added by an Update are past `count` and wait for the next call. Indexing is
    // needed because such an addition may move the list's storage.
    const std::size_t count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updatables_[i];
        if (component->IsAlive() && component->started_ && component->GetGameObject().ActiveInHierarchy())
            component->Update();
    }
}

void Scene::StartRoutine(Component& owner, std::function<bool()> step) {
    if (!step)
        return;
    // The first step runs at once; the routine is kept only if it asks to be resumed.
    if (step() && owner.IsAlive())
        startedRoutines_.push_back(Routine{Ref<Component>(&owner), std::move(step)});
}

void Scene::BeginFrame() {
    // Routines started since the last routine stage (in its frame or between frames) resume now.
    for (auto& routine : startedRoutines_)
        routines_.push_back(std::move(routine));
    startedRoutines_.clear();
}

void Scene::RunRoutines() {
    if (routines_.empty())
        return;
    // Routines started during this frame wait in startedRoutines_ for the next one. The two buffers
    // trade places so that a steady frame allocates nothing.
    routinesRunning_.swap(routines_);
    for (auto& routine : routinesRunning_) {
        if (!routine.owner.IsAlive())
            continue;
        // The owner is tested again after the step, which may have destroyed it.
        if (routine.step())
            if (routine.owner.IsAlive())
                routines_.push_back(std::move(routine));
    }
    routinesRunning_.clear();
}

void Scene::FreeDestroyed() {
    if (!hasDestroyed_)
        return;
    hasDestroyed_ = false;
    auto dead = [](const Component* c) { return !c->IsAlive(); };
    // These lists hold plain pointers, so the dead must leave them before their memory is freed
    // below; afterwards even IsAlive could not be asked.
    std::erase_if(pendingStart_, dead);
    std::erase_if(woken_, dead);
    std::erase_if(updatables_, dead);
    std::erase_if(routines_, [](const Routine& r) { return !r.owner.IsAlive(); });
    // Owners first: an owner destroyed after one of its components is freed whole below.
    for (GameObject* owner : componentsToSweep_) {
        owner->sweepQueued_ = false;
        if (owner->IsAlive())
            std::erase_if(owner->components_,
                          [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    componentsToSweep_.clear();
    for (GameObject* object : destroyedObjects_)
        FreeObject(*object);
    destroyedObjects_.clear();
    // Compacting only when more than half the places are empty spreads its cost over many frees:
    // of ten places, five empty ones are left alone and six are closed up.
    if (freedPlaces_ * 2 > objects_.size())
        CompactObjects();
    if (drawnGaps_ * 2 > drawn_.size())
        CompactDrawn();
}

void Scene::FreeObject(GameObject& object) {
    objects_[object.scenePlace_].reset();
    ++freedPlaces_;
}

void Scene::CompactObjects() {
    std::erase(objects_, nullptr);
    for (std::size_t place = 0; place < objects_.size(); ++place)
        objects_[place]->scenePlace_ = static_cast<std::uint32_t>(place);
    freedPlaces_ = 0;
    // Places were renumbered in the same order; the newest listed object's is looked up again.
    CompactDrawn();
    // Left at its old, higher number, it would send new objects through the backward search in
    // AddDrawnPart instead of straight to the end.
    lastDrawnPlace_ = drawn_.empty() ? 0 : drawn_.back()->scenePlace_;
}

void Scene::SendApplicationPause(bool paused) {
    // Both counts are fixed before the calls, so objects and components added by a callback are
    // not told.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!objects_[i] || !objects_[i]->IsAlive())
            continue;
        GameObject& object = *objects_[i];
        const std::size_t components = object.components_.size();
        for (std::size_t k = 0; k < components; ++k)
            if (object.components_[k]->IsAlive())
                object.components_[k]->OnApplicationPause(paused);
    }
}

// Only roots are destroyed here, newest first; each takes its children with it through
// DestroyObject. The bound is checked again because destroying runs callbacks that may change the
// list.
void Scene::DestroyAll() {
    for (std::size_t i = objects_.size(); i-- > 0;)
        if (i < objects_.size() && objects_[i] && objects_[i]->IsAlive() &&
            objects_[i]->GetTransform().Parent() == nullptr)
            Object::Destroy(objects_[i].get());
}

} // namespace Engine
