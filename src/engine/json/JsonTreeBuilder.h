#pragma once

#include "engine/json/Json.h"
#include "engine/json/JsonHandler.h"

#include <cstddef>
#include <vector>

namespace Engine {

// Builds the document JsonParser reads into a Json. A key given twice in one object keeps its first
// place and takes the later value. An array or object nested deeper than maxDepth stops the parser.
class JsonTreeBuilder final : public JsonHandler {
public:
    JsonTreeBuilder(Json& document, std::size_t maxDepth);

    bool TooDeep() const { return tooDeep_; }

    bool Null() override { return Add(Json()); }
    bool Boolean(bool value) override { return Add(Json(value)); }
    bool Integer(std::int64_t value) override { return Add(Json(static_cast<long long>(value))); }
    bool Unsigned(std::uint64_t value) override { return Add(Json(static_cast<unsigned long long>(value))); }
    bool Float(double value) override { return Add(Json(value)); }
    bool String(std::string& value) override;
    bool StartObject() override { return Open(Json::Object()); }
    bool Key(std::string& name) override;
    bool EndObject() override { return Close(); }
    bool StartArray() override { return Open(Json::Array()); }
    bool EndArray() override { return Close(); }

private:
    Json* Place(Json value);
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container);
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& document_;
    std::size_t maxDepth_;
    bool tooDeep_ = false;
    std::vector<Json*> open_;
    Json* member_ = nullptr; // the value the last key names
};

} // namespace Engine
