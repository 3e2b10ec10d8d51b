#pragma once
// The little JSON cardtool needs: a reader into a plain value tree and a
// string writer. Texts are UTF-16 like the card set; the JSON is UTF-8.

#include "cards/CardSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace json {

struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string number; // as written
    cards::Text string;
    std::vector<Value> array;
    // Object members in order: names (UTF-8) and values side by side.
    std::vector<std::string> keys;
    std::vector<Value> members;

    // The member with this key (the last one if repeated), or nullptr.
    const Value* find(std::string_view key) const;
};

// Parses one JSON document. On failure returns false and describes the
// problem (German, with line and column) in error.
bool parse(std::string_view text, Value& out, std::string& error);

// Appends text as a JSON string literal (quotes included), escaping what JSON
// requires; unpaired surrogates are written as \u escapes.
void appendString(std::string& out, const cards::Text& text);

} // namespace json
