#pragma once
// Writes JSON text straight into a string, token by token, exactly as the JSON library's
// compact dump writes the same values as a tree: no spaces, the library's shortest
// round-trip form of every number, its escapes in texts. Saving a long-played game this way
// builds no tree first.
#include <nlohmann/json.hpp>
#include <string>

class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : out(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key of the object's next value.
    void Key(const char* name);

    void Bool(bool value);
    void Integer(long long value);
    void Unsigned(unsigned long long value);
    // A number that is not finite is written as null, as the library writes it.
    void Number(double value);
    void Text(const std::string& value);
    // A ready value, written the way the library dumps it.
    void Value(const nlohmann::ordered_json& value);

private:
    void Separate();
    void Open(char bracket);
    void Close(char bracket);
    void Quoted(const char* text, std::size_t size);

    std::string& out;
    bool needComma = false;   // a value stands before the next one at this level
};
