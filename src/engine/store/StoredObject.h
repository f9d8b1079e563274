#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A stored JSON object read member by member without building a tree of its values: each value is
// kept as the text it was stored as, so members of any shape are written back unchanged and nothing
// walks them recursively.
//
// The text is held to the rules the content readers hold theirs to: valid JSON (a leading byte-order
// mark is skipped), at most JsonLimits::MaxTextBytes long, arrays and objects nested at most
// JsonLimits::MaxNestingDepth deep, and no key twice in one object, at any depth.
class StoredObject {
public:
    struct Member {
        // The key as read, and as it was written (quotes and escapes included).
        std::string key;
        std::string keyText;
        std::string valueText;
    };

    // The object, or none with `fault` saying what is wrong ("it is not valid JSON", ...).
    static std::optional<StoredObject> Read(std::string_view text, std::string& fault);

    const std::vector<Member>& Members() const { return members_; }
    const Member* Find(std::string_view key) const;
    // Replaces the value of `key` where it stands, or adds the member at the end.
    void Set(std::string_view key, std::string valueText);
    // The compact text: the members in their order, with their values as stored.
    std::string ToText() const;

private:
    std::vector<Member> members_;
};

} // namespace Engine
