#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// What JsonParser finds in a text, in the order of the text. Each call returns whether to go on:
// false stops the parser, which then reports JsonParser::Failure::Stopped.
class JsonHandler {
public:
    virtual ~JsonHandler() = default;

    virtual bool Null() { return true; }
    virtual bool Boolean(bool) { return true; }
    virtual bool Integer(std::int64_t) { return true; }
    virtual bool Unsigned(std::uint64_t) { return true; }
    virtual bool Float(double) { return true; }
    virtual bool String(std::string&) { return true; }
    virtual bool StartObject() { return true; }
    virtual bool Key(std::string&) { return true; }
    virtual bool EndObject() { return true; }
    virtual bool StartArray() { return true; }
    virtual bool EndArray() { return true; }
};

} // namespace Engine
