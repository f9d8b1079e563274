/*
 * Reads a JSON object in two passes over the same text. The parser first drives ShapeChecker,
 * which enforces the nesting and duplicate-key rules and collects the top-level keys; MemberCutter
 * then slices out the raw key and value texts without validating them. Read joins both lists by
 * position, so the cutter may run only after the parser has accepted the text. Set and ToText work
 * on the resulting members and leave untouched values as they were written.
 */
#include "engine/store/StoredObject.h"

#include "engine/core/ByteOrderMark.h"
#include "engine/core/JsonLimits.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonWriter.h"

#include <set>

namespace Engine {

namespace {

// Follows the parser's events without keeping any value: watches the nesting depth and the keys of
// every open object, and notes the keys of the top-level object in their order.
class ShapeChecker final : public JsonHandler {
public:
    bool StartObject() override { return Open(true); }
    bool StartArray() override { return Open(false); }
    bool EndObject() override { return Close(); }
    bool EndArray() override { return Close(); }
    bool Key(std::string& name) override {
        if (!keys_.back().insert(name).second)
            return Refuse("the key " + JsonWriter::Quoted(name) + " appears twice in one object");
        // One open level means the root object, since objects inside a root array sit at level two
        // or deeper.
        if (keys_.size() == 1)
            topKeys.push_back(name);
        return true;
    }

    bool rootIsObject = false;
    std::string fault;
    std::vector<std::string> topKeys;

private:
    bool Open(bool isObject) {
        // Tested before the push, so exactly MaxNestingDepth open levels pass and the next one is
        // refused.
        if (keys_.size() >= static_cast<std::size_t>(JsonLimits::MaxNestingDepth))
            return Refuse("it is nested more than " + std::to_string(JsonLimits::MaxNestingDepth) + " deep");
        if (keys_.empty() && !started_)
            rootIsObject = isObject;
        started_ = true;
        // Arrays push a set too, though it stays empty, so that the stack size is the depth and
        // Close can pop either kind.
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        keys_.pop_back();
        return true;
    }
    bool Refuse(std::string why) {
        // The first reason is kept. Read takes an empty fault to mean that the parser itself
        // rejected the text.
        if (fault.empty())
            fault = std::move(why);
        return false;
    }

    bool started_ = false;
    std::vector<std::set<std::string>> keys_;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the text of an object already known to be valid, cutting out each member's key and value.
class MemberCutter {
public:
    explicit MemberCutter(std::string_view text)
        : text_(ByteOrderMark::Skip(text)) {}

    // For {"a" : [1,2] , "b":3} this yields "a" with [1,2] and "b" with 3: the quotes stay in the
    // key texts and the blank before the comma is trimmed.
    std::vector<std::pair<std::string, std::string>> Cut() {
        std::vector<std::pair<std::string, std::string>> members;
        SkipSpace();
        ++at_; // {
        for (SkipSpace(); at_ < text_.size() && text_[at_] != '}'; SkipSpace()) {
            const std::size_t keyStart = at_;
            SkipString();
            std::string keyText(text_.substr(keyStart, at_ - keyStart));
            SkipSpace();
            ++at_; // :
            SkipSpace();
            const std::size_t valueStart = at_;
            SkipValue();
            std::size_t valueEnd = at_;
            while (valueEnd > valueStart && IsSpace(text_[valueEnd - 1]))
                --valueEnd;
            members.emplace_back(std::move(keyText),
                                 std::string(text_.substr(valueStart, valueEnd - valueStart)));
            if (at_ < text_.size() && text_[at_] == ',')
                ++at_;
        }
        return members;
    }

private:
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_]))
            ++at_;
    }
    void SkipString() {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_)
            if (text_[at_] == '\\')
                ++at_;
        ++at_;
    }
    // Up to the comma or brace that ends the value.
    void SkipValue() {
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // Strings are skipped whole, so brackets and commas inside them do not count.
            if (c == '"') {
                SkipString();
                continue;
            }
            if ((c == ',' || c == '}' || c == ']') && depth == 0)
                return;
            depth += (c == '[' || c == '{') ? 1 : (c == ']' || c == '}') ? -1 : 0;
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<StoredObject> StoredObject::Read(std::string_view text, std::string& fault) {
    // Checked before any parsing, so oversized text is turned away without being walked.
    if (text.size() > JsonLimits::MaxTextBytes) {
        fault = "it is larger than the limit of " + std::to_string(JsonLimits::MaxTextBytes / (1024 * 1024)) +
                " MiB";
        return std::nullopt;
    }
    ShapeChecker checker;
    if (!JsonParser::Parse(text, checker).Ok()) {
        fault = checker.fault.empty() ? "it is not valid JSON" : checker.fault;
        return std::nullopt;
    }
    if (!checker.rootIsObject) {
        fault = "it is not a JSON object";
        return std::nullopt;
    }
    auto cut = MemberCutter(text).Cut();
    // The lists are paired by index below, so differing counts would attach keys to the wrong
    // values.
    if (cut.size() != checker.topKeys.size()) {
        fault = "it is not valid JSON";
        return std::nullopt;
    }
    StoredObject object;
    object.members_.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i)
        object.members_.push_back(
            Member{std::move(checker.topKeys[i]), std::move(cut[i].first), std::move(cut[i].second)});
    return object;
}

const StoredObject::Member* StoredObject::Find(std::string_view key) const {
    for (const Member& member : members_)
        if (member.key == key)
            return &member;
    return nullptr;
}

// The value text goes in unchecked and must itself be valid JSON. Replacing keeps the key's stored
// spelling; adding may reallocate the members, which invalidates pointers from Find.
void StoredObject::Set(std::string_view key, std::string valueText) {
    for (Member& member : members_)
        if (member.key == key) {
            member.valueText = std::move(valueText);
            return;
        }
    members_.push_back(Member{std::string(key), JsonWriter::Quoted(key), std::move(valueText)});
}

std::string StoredObject::ToText() const {
    std::string text = "{";
    for (const Member& member : members_) {
        // Text longer than the opening brace means a member is already written, so a comma is due.
        if (text.size() > 1)
            text += ',';
        text += member.keyText;
        text += ':';
        text += member.valueText;
    }
    return text + "}";
}

} // namespace Engine
