/*
 * Builds a tree of scene objects from a JSON document in two passes. TemplateBuilder first walks
 * the document, creating objects and components and filling plain values, and remembers each
 * component it added. Once the whole tree exists, it visits those components again to resolve the
 * paths that refer to objects or components. FieldLoader serves both passes, with a flag that
 * selects which kind of field it fills. ReadTemplate wraps this and discards the tree if any fault
 * was added to the reader on the way.
 */
#include "content/TemplateParser.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <set>

namespace Content {

namespace {

using Json = JsonReader::Json;

// In a quaternion product the rightmost factor acts on a vector first, so swapping factors changes
// the result. With (0, 90, 90) the roll takes the X axis to Y and the yaw leaves it there.
glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Yaw about Y, then pitch about X, then roll about Z, applied to the object's own axes.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Returns nothing unless the text is '#' followed by six or eight hex digits of either case.
// "#ff8000" gives 255, 128 and 0, so about (1, 0.502, 0), with alpha 1.
std::optional<glm::vec4> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Starting from ones makes a colour without alpha digits opaque.
    glm::vec4 color{1.0f};
    // Component i takes the characters at i * 2 + 1 and i * 2 + 2. Seven characters give three
    // rounds and nine give four, so the index stays within the vector.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = text[i * 2 + static_cast<std::size_t>(k)];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        color[static_cast<glm::length_t>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

// Finds an object of the tree by its path from the root.
Engine::GameObject* FindByPath(Engine::GameObject& root, std::string_view path) {
    // An empty path skips the loop and yields the root itself. For "Model/Label" the first round
    // finds Model among the root's children and the second finds Label among Model's.
    Engine::GameObject* current = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Engine::GameObject* next = nullptr;
        for (Engine::Transform* child : current->GetTransform().Children())
            if (child->Owner().Name() == name) {
                // Among siblings of the same name the first one is taken, and there is no return
                // to try another if the rest of the path fails below it.
                next = &child->Owner();
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        // The last name has no slash after it. Without this check npos + 1 would wrap to 0 and the
        // same name would be searched again one level down.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

// Reads the declared fields of one component from its JSON object. Values are read in the first
// pass; references, which may point anywhere in the tree, in the second.
class FieldLoader final : public Engine::FieldVisitor {
public:
    // Keeps references to the JSON object, the reader and the root, so all three must outlive the
    // loader.
    FieldLoader(const Json& object, std::string path, JsonReader& reader, Engine::GameObject& root, bool refs)
        : object_(object)
        , path_(std::move(path))
        , reader_(reader)
        , root_(root)
        , refs_(refs) {}

    // Names of the visited fields that are present in the JSON. BuildComponent compares them with
    // the object's keys to find unknown ones.
    std::set<std::string, std::less<>> used;

    void Field(std::string_view name, float& v) override { Read(name, v, &JsonReader::AsFloat); }
    void Field(std::string_view name, int& v) override { Read(name, v, &JsonReader::AsInt); }
    void Field(std::string_view name, bool& v) override { Read(name, v, &JsonReader::AsBool); }
    void Field(std::string_view name, std::string& v) override { Read(name, v, &JsonReader::AsString); }
    void Field(std::string_view name, glm::vec3& v) override { Read(name, v, &JsonReader::AsVec3); }
    // Accepts a hex string or an array of numbers. The colour is assembled in a local and copied
    // only when complete, so faulty input leaves v unchanged.
    void Field(std::string_view name, glm::vec4& v) override {
        const Json* value = Take(name, false);
        if (!value)
            return;
        const std::string place = JsonReader::Key(path_, name);
        if (value->IsString()) {
            if (auto color = ParseHexColor(value->AsString()))
                v = *color;
            else
                reader_.Error(place, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " +
                                         JsonReader::Describe(*value));
            return;
        }
        if (!value->IsArray() || (value->Size() != 3 && value->Size() != 4)) {
            reader_.Error(place, "expected a colour [r, g, b] or [r, g, b, a], found " +
                                     JsonReader::Describe(*value));
            return;
        }
        glm::vec4 color{1.0f};
        bool ok = true;
        // Goes on after a bad component so that each gets its own message. With three numbers,
        // alpha keeps the 1 set above.
        for (std::size_t i = 0; i < value->Size(); ++i) {
            const std::string component = JsonReader::Index(place, i);
            auto c = reader_.AsFloat((*value)[i], component);
            if (c && (*c < 0.0f || *c > 1.0f)) {
                reader_.Error(component, "expected a colour component from 0 to 1, found " +
                                             JsonReader::Describe((*value)[i]));
                // Treats a number out of range like an unreadable one, so that the check below
                // clears ok.
                c.reset();
            }
            if (!c)
                ok = false;
            else
                color[static_cast<glm::length_t>(i)] = *c;
        }
        if (ok)
            v = color;
    }
    void Field(std::string_view name, Engine::Ref<Engine::GameObject>& v) override {
        if (Engine::GameObject* target = ResolveReference(name))
            v = Engine::Ref<Engine::GameObject>(target);
    }
    void ComponentField(std::string_view name, Engine::ComponentRefSlot& slot) override {
        Engine::GameObject* target = ResolveReference(name);
        if (!target)
            return;
        // Offers the target's components in order and stops at the first one the slot accepts.
        for (const auto& component : target->Components())
            if (slot.Set(component.get()))
                return;
        // Find cannot give null here: ResolveReference returned a target, so the key exists and
        // its value was read as a string.
        reader_.Error(JsonReader::Key(path_, name), "the object at \"" + object_.Find(name)->AsString() +
                                                        "\" has no " + std::string(slot.TypeName()) +
                                                        " component");
    }

private:
    // Gives the value only in the pass that handles this kind of field. The name is recorded in
    // either pass, before that test; otherwise the first pass would report reference fields as
    // unknown.
    const Json* Take(std::string_view name, bool isReference) {
        const Json* value = object_.Find(name);
        if (value == nullptr)
            return nullptr;
        used.insert(std::string(name));
        return isReference == refs_ ? value : nullptr;
    }

    // Shared by the plain types; convert is the JsonReader member that turns the value into T. A
    // missing key or failed conversion leaves v as the component set it.
    template <class T, class Convert>
    void Read(std::string_view name, T& v, Convert convert) {
        if (const Json* value = Take(name, false))
            if (auto read = (reader_.*convert)(*value, JsonReader::Key(path_, name)))
                v = *read;
    }

    // Returns null in the first pass, for a missing key and for a path that leads nowhere. Only
    // the last of these reports a missing object.
    Engine::GameObject* ResolveReference(std::string_view name) {
        const Json* value = Take(name, true);
        if (!value)
            return nullptr;
        const std::string place = JsonReader::Key(path_, name);
        auto path = reader_.AsString(*value, place);
        if (!path)
            return nullptr;
        Engine::GameObject* target = FindByPath(root_, *path);
        if (!target)
            reader_.Error(place, "no object at path \"" + *path + "\" in this template");
        return target;
    }

    const Json& object_;
    std::string path_;
    JsonReader& reader_;
    Engine::GameObject& root_;
    bool refs_;
};

// What the second pass needs to visit a component again. The json pointer leads into the caller's
// document, which must therefore stay alive until Build returns.
struct PendingComponent {
    Engine::Component* component;
    const Json* json;
    std::string path;
};

// Serves a single document, since root_ and components_ keep what a build has gathered.
class TemplateBuilder {
public:
    TemplateBuilder(JsonReader& reader, Engine::Scene& scene)
        : reader_(reader)
        , scene_(scene) {}

    Engine::GameObject* Build(const Json& document) {
        root_ = BuildObject(document, "", nullptr, 1);
        if (!root_)
            return nullptr;
        // References may point to objects that come later in the document, so they wait until the
        // whole tree is there.
        for (const PendingComponent& pending : components_)
            LoadFields(pending, true);
        return root_;
    }

private:
    // Creates the object for a node, then its components, then its children by recursion. Null is
    // returned only before anything is created for the node; a child's null is ignored, as its
    // fault is in the reader and its siblings are still worth checking.
    Engine::GameObject* BuildObject(const Json& node, const std::string& path, Engine::Transform* parent,
                                    int depth) {
        // The root has depth 1, so 64 levels pass and the 65th is refused, which also bounds the
        // recursion.
        if (depth > MaxTemplateDepth) {
            reader_.Error(path, "objects are nested more than " + std::to_string(MaxTemplateDepth) + " deep");
            return nullptr;
        }
        if (!reader_.ExpectObject(
                node, path, {"name", "position", "rotation", "scale", "active", "components", "children"}))
            return nullptr;
        const auto name = reader_.ReadString(node, path, "name");
        // An object is made even without a usable name, so that the rest of the node is still
        // checked.
        Engine::GameObject* object = scene_.CreateGameObject(name.value_or(""), parent);
        // Build assigns root_ only when the whole tree is done, but LoadFields dereferences it
        // while the tree is being built, so the first object made must be set here.
        if (!root_)
            root_ = object;
        // FindByPath splits at '/', so such a name could not be reached by a reference.
        if (name && name->find('/') != std::string::npos)
            reader_.Error(JsonReader::Key(path, "name"), "an object name cannot contain '/'");
        Engine::Transform& t = object->GetTransform();
        if (auto p = reader_.ReadVec3(node, path, "position", JsonReader::Presence::Optional))
            t.SetLocalPosition(*p);
        if (auto r = reader_.ReadVec3(node, path, "rotation", JsonReader::Presence::Optional))
            t.SetLocalRotation(FromEulerDegrees(*r));
        if (auto s = reader_.ReadVec3(node, path, "scale", JsonReader::Presence::Optional))
            t.SetLocalScale(*s);
        if (auto a = reader_.ReadBool(node, path, "active", JsonReader::Presence::Optional))
            object->SetActive(*a);
        if (const Json* components =
                reader_.ReadArray(node, path, "components", JsonReader::Presence::Optional))
            for (std::size_t i = 0; i < components->Size(); ++i)
                BuildComponent((*components)[i], JsonReader::Index(JsonReader::Key(path, "components"), i),
                               *object);
        if (const Json* children = reader_.ReadArray(node, path, "children", JsonReader::Presence::Optional))
            for (std::size_t i = 0; i < children->Size(); ++i)
                BuildObject((*children)[i], JsonReader::Index(JsonReader::Key(path, "children"), i), &t,
                            depth + 1);
        return object;
    }

    void BuildComponent(const Json& node, const std::string& path, Engine::GameObject& object) {
        if (!node.IsObject()) {
            reader_.Error(path, "expected a component object, found " + JsonReader::Describe(node));
            return;
        }
        const auto type = reader_.ReadString(node, path, "type");
        if (!type)
            return;
        auto component = Engine::ComponentRegistry::Create(*type);
        if (!component) {
            reader_.Error(JsonReader::Key(path, "type"), "unknown component type \"" + *type + "\"");
            return;
        }
        Engine::Component* added = object.AddComponent(std::move(component));
        PendingComponent pending{added, &node, path};
        // The first pass fills plain values and tells which keys the component declares. What
        // remains, apart from "type", is reported as unknown.
        const std::set<std::string, std::less<>> used = LoadFields(pending, false);
        for (const Json::Member& member : node.Members())
            if (member.key != "type" && used.count(member.key) == 0)
                reader_.Error(JsonReader::Key(path, member.key),
                              "unknown field \"" + member.key + "\" of component " + *type);
        components_.push_back(pending);
    }

    // Runs one pass over the component's fields and returns the names found in its JSON. The
    // second pass ignores the result.
    std::set<std::string, std::less<>> LoadFields(const PendingComponent& pending, bool refs) {
        FieldLoader loader(*pending.json, pending.path, reader_, *root_, refs);
        pending.component->VisitFields(loader);
        return loader.used;
    }

    JsonReader& reader_;
    Engine::Scene& scene_;
    Engine::GameObject* root_ = nullptr;
    std::vector<PendingComponent> components_;
};

} // namespace

Engine::GameObject* ReadTemplate(const Json& document, JsonReader& reader, Engine::Scene& templates) {
    // Faults that were in the reader before do not count against this template.
    const std::size_t errorsBefore = reader.ErrorCount();
    TemplateBuilder builder(reader, templates);
    Engine::GameObject* root = builder.Build(document);
    if (reader.ErrorCount() != errorsBefore) {
        // The root is null if the top node itself was refused. Otherwise the partly built tree
        // must be removed from the scene, since the caller gets only null.
        if (root)
            Engine::Object::Destroy(root);
        templates.FreeDestroyed();
        return nullptr;
    }
    return root;
}

} // namespace Content
