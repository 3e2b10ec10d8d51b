/*
 * Parses JSON text into a json::Value tree and writes a Text back as a JSON string literal. parse
 * drops a UTF-8 byte-order mark and runs a recursive-descent Parser: value dispatches on the first
 * character to object, array, string, number or a literal, with nesting depth capped. Objects keep
 * keys and members in parallel vectors, strings are decoded to UTF-16 Text, and numbers keep their
 * source text. Parsing stops at the first fault, whose German message and line and column go to
 * the error string; appendString does the reverse for one string, escaping it and encoding it as
 * UTF-8.
 */
#include "Json.h"

#include "cards/Cp1252.h"

#include <cstdio>

namespace json {

// Scans every key and returns the last match, so a duplicated key yields its later value; nullptr
// when no key matches.
const Value* Value::find(std::string_view key) const
{
    const Value* found = nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            found = &members[i];
    }
    return found;
}

namespace {

// Bounds recursion: value fails once nesting passes this depth instead of descending further.
constexpr int MaxDepth = 200;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool document(Value& out, std::string& error)
    {
        skipSpace();
        if (value(out, 0)) {
            skipSpace();
            // Only whitespace may follow the top value; any other text fails.
            if (pos_ != text_.size())
                fail("weiterer Text nach dem Ende");
        }
        if (failed_) {
            error = where() + message_;
            return false;
        }
        return true;
    }

private:
    // Returns false so callers can write "return fail(...)". Only the first failure and its
    // position are kept, so calls made while unwinding do not overwrite it.
    bool fail(const char* message)
    {
        if (!failed_) {
            failed_ = true;
            message_ = message;
            failPos_ = pos_;
        }
        return false;
    }

    // Counts the 1-based line and column up to failPos_; UTF-8 continuation bytes are not counted,
    // so a two-byte character adds one column.
    std::string where() const
    {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < failPos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": ";
    }

    void skipSpace()
    {
        // Only the four JSON whitespace characters are skipped.
        while (pos_ < text_.size()
               && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n'
                   || text_[pos_] == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word)
    {
        // The whole word must match: "tru" or "nul" at the end of the text fails.
        if (text_.substr(pos_, word.size()) != word)
            return fail("unbekannter Wert");
        pos_ += word.size();
        return true;
    }

    bool value(Value& out, int depth)
    {
        if (depth > MaxDepth)
            return fail("zu tief geschachtelt");
        if (pos_ >= text_.size())
            return fail("unerwartetes Ende");
        const char c = text_[pos_];
        switch (c) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"':
            out.type = Value::Type::String;
            return string(out.string);
        case 't':
            out.type = Value::Type::Bool;
            out.boolean = true;
            return literal("true");
        case 'f':
            out.type = Value::Type::Bool;
            out.boolean = false;
            return literal("false");
        case 'n':
            out.type = Value::Type::Null;
            return literal("null");
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                return number(out);
            return fail("unerwartetes Zeichen");
        }
    }

    bool object(Value& out, int depth)
    {
        out.type = Value::Type::Object;
        ++pos_; // {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return fail("Name in Anführungszeichen erwartet");
            cards::Text key;
            if (!string(key))
                return false;
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':')
                return fail("„:“ erwartet");
            ++pos_;
            skipSpace();
            // Key and member are appended together before the value is parsed, so both vectors
            // keep the same length; duplicate keys are all kept.
            out.keys.push_back(cards::toUtf8(key));
            out.members.emplace_back();
            if (!value(out.members.back(), depth + 1))
                return false;
            skipSpace();
            // After ',' a quoted name is required, so a trailing comma before '}' fails at the
            // name check.
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("„,“ oder „}“ erwartet");
        }
    }

    bool array(Value& out, int depth)
    {
        out.type = Value::Type::Array;
        ++pos_; // [
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            out.array.emplace_back();
            if (!value(out.array.back(), depth + 1))
                return false;
            skipSpace();
            // After ',' a value is required, so "[1,]" fails in value on the unexpected ']'.
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("„,“ oder „]“ erwartet");
        }
    }

    bool number(Value& out)
    {
        // Checks the JSON number grammar and keeps the matched text unconverted, e.g. "-0.5e+3". A
        // leading 0 takes no further digits, so in "01" the number ends after 0 and the caller
        // fails on the '1'.
        const std::size_t start = pos_;
        auto digits = [this] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ - from;
        };
        if (text_[pos_] == '-')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '0')
            ++pos_;
        else if (digits() == 0)
            return fail("ungültige Zahl");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (digits() == 0)
                return fail("ungültige Zahl");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            if (digits() == 0)
                return fail("ungültige Zahl");
        }
        out.type = Value::Type::Number;
        out.number = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    bool hex4(unsigned& unit)
    {
        // Reads exactly four hex digits of either case into unit and advances past them; "00e4"
        // gives 0xE4.
        if (pos_ + 4 > text_.size())
            return fail("unvollständiges \\u-Zeichen");
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = text_[pos_++];
            unit <<= 4;
            if (h >= '0' && h <= '9')
                unit |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                unit |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                unit |= unsigned(h - 'A' + 10);
            else
                return fail("ungültiges \\u-Zeichen");
        }
        return true;
    }

    bool string(cards::Text& out)
    {
        ++pos_; // opening quote
        out.clear();
        for (;;) {
            if (pos_ >= text_.size())
                return fail("Text ohne schließendes Anführungszeichen");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Raw control bytes are rejected; they must be escaped.
            if (c < 0x20)
                return fail("Steuerzeichen in einem Text (als \\n, \\t oder \\u schreiben)");
            if (c == '\\') {
                ++pos_;
                if (pos_ >= text_.size())
                    return fail("unvollständiges Escape");
                const char e = text_[pos_++];
                switch (e) {
                case '"': out.push_back(u'"'); break;
                case '\\': out.push_back(u'\\'); break;
                case '/': out.push_back(u'/'); break;
                case 'b': out.push_back(u'\b'); break;
                case 'f': out.push_back(u'\f'); break;
                case 'n': out.push_back(u'\n'); break;
                case 'r': out.push_back(u'\r'); break;
                case 't': out.push_back(u'\t'); break;
                case 'u': {
                    unsigned unit;
                    if (!hex4(unit))
                        return false;
                    // Texts are UTF-16, so an escaped surrogate pair simply
                    // lands as the pair; unpaired halves stay as they are.
                    out.push_back(char16_t(unit));
                    break;
                }
                default:
                    // Step back so the error position names the unknown escape letter.
                    --pos_;
                    return fail("unbekanntes Escape");
                }
                continue;
            }
            if (c < 0x80) {
                out.push_back(char16_t(c));
                ++pos_;
                continue;
            }
            char32_t cp;
            const std::size_t at = pos_;
            // When decoding fails, pos_ is reset to the start of the sequence so the reported
            // column points at it.
            if (!cards::decodeUtf8Char(text_, pos_, cp)) {
                pos_ = at;
                return fail("ungültiges UTF-8");
            }
            cards::appendUtf16(out, cp);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    const char* message_ = "";
    std::size_t failPos_ = 0;
};

} // namespace

bool parse(std::string_view text, Value& out, std::string& error)
{
    // A UTF-8 byte-order mark is tolerated.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Reset first so the result holds only what this parse builds.
    out = Value{};
    Parser parser(text);
    return parser.document(out, error);
}

// Writes a quoted JSON string in UTF-8. Quotes, backslash and the five short escapes use their
// named form, while other controls and unpaired surrogates become backslash-u with four upper-case
// hex digits.
void appendString(std::string& out, const cards::Text& text)
{
    out.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'"': out += "\\\""; continue;
        case u'\\': out += "\\\\"; continue;
        case u'\b': out += "\\b"; continue;
        case u'\f': out += "\\f"; continue;
        case u'\n': out += "\\n"; continue;
        case u'\r': out += "\\r"; continue;
        case u'\t': out += "\\t"; continue;
        default: break;
        }
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // A high surrogate directly followed by a low one is one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80, and the low half is
        // skipped.
        const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF && !paired)) {
            // Eight bytes hold the six characters of the escape plus the terminator.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
            out += escape;
        } else if (c < 0x80) {
            out.push_back(char(c));
        } else if (paired) {
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
            ++i;
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    out.push_back('"');
}

} // namespace json
