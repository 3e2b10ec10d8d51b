#include "tools/JsonFormat.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>

namespace cardtool {

namespace {

// The texts as JSON strings, written by Qt. The dump lays out its members
// itself: a QJsonObject would sort them by name. Qt writes the hex digits of
// a \u escape in lower case; the dump has always had them in upper case.
template <std::size_t N>
std::array<std::string, N> jsonStrings(const std::array<const cards::Text*, N>& texts)
{
    QJsonArray array;
    for (const cards::Text* text : texts)
        array.append(QString::fromStdU16String(*text));
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    std::array<std::string, N> strings;
    qsizetype at = 1; // past the '['
    for (std::string& string : strings) {
        string.push_back(json[at]); // the opening quote
        for (++at; json[at] != '"'; ++at) {
            string.push_back(json[at]);
            if (json[at] != '\\')
                continue;
            const bool unicode = json[++at] == 'u';
            string.push_back(json[at]);
            for (int k = 0; unicode && k < 4; ++k)
                string.push_back(char(std::toupper(static_cast<unsigned char>(json[++at]))));
        }
        string.push_back('"');
        at += 2; // past the closing quote and the comma
    }
    return strings;
}

void appendMember(std::string& out, const char* indent, const char* name, const std::string& json,
                  bool comma = true)
{
    out += indent;
    out += '"';
    out += name;
    out += "\": ";
    out += json;
    if (comma)
        out += ',';
}

// "Zeile 3, Spalte 7: " for a byte offset; a character counts once, however
// many bytes its UTF-8 takes.
std::string whereIn(QByteArrayView json, qsizetype offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (qsizetype i = 0; i < offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(json[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": ";
}

// Qt's reader lets pass two things JSON forbids and cardtool has always
// refused: control characters inside a text and unknown escapes. Finds the
// first of them before `end`; -1 when there is none.
qsizetype forbiddenInText(QByteArrayView json, qsizetype end, const char*& message)
{
    bool inText = false;
    for (qsizetype i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        if (!inText) {
            inText = c == '"';
        } else if (c == '"') {
            inText = false;
        } else if (c < 0x20) {
            message = "Steuerzeichen in einem Text (als \\n, \\t oder \\u schreiben)";
            return i;
        } else if (c == '\\' && ++i < json.size()
                   && std::string_view("\"\\/bfnrtu").find(json[i]) == std::string_view::npos) {
            message = "unbekanntes Escape";
            return i;
        }
    }
    return -1;
}

const char* parseErrorText(QJsonParseError::ParseError error, bool atEnd)
{
    if (atEnd)
        return "unerwartetes Ende";
    switch (error) {
    case QJsonParseError::UnterminatedObject: return "„,“ oder „}“ erwartet";
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::MissingValueSeparator: return "„,“ oder „]“ erwartet";
    case QJsonParseError::MissingNameSeparator: return "„:“ erwartet";
    case QJsonParseError::MissingObject: return "nach „,“ fehlt der nächste Eintrag";
    case QJsonParseError::IllegalNumber: return "ungültige Zahl";
    // Qt refuses only a broken \u escape; other unknown escapes it lets pass.
    case QJsonParseError::IllegalEscapeSequence: return "ungültiges \\u-Zeichen";
    case QJsonParseError::IllegalUTF8String: return "ungültiges UTF-8";
    case QJsonParseError::UnterminatedString: return "Text ohne schließendes Anführungszeichen";
    case QJsonParseError::DeepNesting: return "zu tief geschachtelt";
    case QJsonParseError::DocumentTooLarge: return "zu groß";
    case QJsonParseError::GarbageAtEnd: return "weiterer Text nach dem Ende";
    default: return "unerwartetes Zeichen";
    }
}

// Where a parse error lies and whether the text simply ended there. Qt names
// a syntax error just past the character at fault, and the end of the text
// when that character is the last one.
std::pair<qsizetype, bool> parseErrorPlace(QByteArrayView json, const QJsonParseError& error)
{
    const qsizetype offset = std::min(qsizetype(error.offset), json.size());
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::MissingValueSeparator:
    case QJsonParseError::MissingNameSeparator:
    case QJsonParseError::MissingObject:
    case QJsonParseError::IllegalValue: {
        const bool lastIsFine = offset == 0
                                || std::string_view(" \t\r\n[{,:").find(json[offset - 1])
                                       != std::string_view::npos;
        if (offset == json.size() && lastIsFine)
            return {offset, true};
        return {std::max<qsizetype>(offset - 1, 0), false};
    }
    case QJsonParseError::TerminationByNumber: return {offset, true};
    default: return {offset, false};
    }
}

// Parses the JSON of a build; on failure describes the problem (German, with
// line and column where there is one).
bool parseJson(std::string_view text, QJsonObject& root, std::string& problem)
{
    // A UTF-8 byte-order mark is tolerated.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const QByteArray json = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const bool parsed = error.error == QJsonParseError::NoError;
    const char* message = nullptr;
    const auto [errorAt, atEnd] = parseErrorPlace(json, error);
    const qsizetype forbidden = forbiddenInText(json, parsed ? json.size() : errorAt, message);
    if (forbidden >= 0) {
        problem = whereIn(json, forbidden) + message;
        return false;
    }
    // Qt takes nothing but an object or a list as the whole document, and
    // says little about anything else.
    qsizetype first = 0;
    while (first < json.size() && std::string_view(" \t\r\n").find(json[first]) != std::string_view::npos)
        ++first;
    if (!parsed && first < json.size() && json[first] != '{' && json[first] != '[') {
        const bool value = std::string_view("\"-0123456789tfn").find(json[first]) != std::string_view::npos;
        problem = value ? "ein JSON-Objekt erwartet" : whereIn(json, first) + "unerwartetes Zeichen";
        return false;
    }
    if (!parsed) {
        problem = whereIn(json, errorAt) + parseErrorText(error.error, atEnd);
        return false;
    }
    if (!document.isObject()) {
        problem = "ein JSON-Objekt erwartet";
        return false;
    }
    root = document.object();
    return true;
}

// Fills set from the dump shape. Unknown members are ignored, so a file may
// carry notes of its own; "cardCount" and "firstLine" are ignored too, as the
// cards array decides the count.
bool fillSet(const QJsonObject& root, cards::CardSet& set, std::string& problem)
{
    auto text = [&problem](const QJsonObject& object, const char* name, cards::Text& into,
                           const std::string& where) {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        if (!value.isString()) {
            problem = where + "„" + name + "“ muss ein Text sein";
            return false;
        }
        into = value.toString().toStdU16String();
        return true;
    };
    if (!text(root, "title", set.title, "") || !text(root, "date", set.date, "")
        || !text(root, "language", set.language, "") || !text(root, "source", set.source, "")
        || !text(root, "fontCode", set.fontCode, ""))
        return false;
    const QJsonValue list = root.value(QLatin1String("cards"));
    if (!list.isUndefined() && !list.isArray()) {
        problem = "„cards“ muss eine Liste sein";
        return false;
    }
    const QJsonArray entries = list.toArray();
    const auto count = std::size_t(entries.size());
    if (count > std::size_t(cards::MaxCardCount)) {
        problem = std::to_string(count) + " Karten: eine Kartendatei fasst höchstens 32767";
        return false;
    }
    const cards::Text title = set.title, date = set.date, language = set.language,
                      source = set.source, fontCode = set.fontCode;
    set.resize(std::int16_t(count));
    set.title = title;
    set.date = date;
    set.language = language;
    set.source = source;
    set.fontCode = fontCode;
    for (std::size_t i = 0; i < count; ++i) {
        const QJsonValue entry = entries[qsizetype(i)];
        const std::string where = "Karte " + std::to_string(i + 1) + ": ";
        if (!entry.isObject()) {
            problem = where + "ein Objekt erwartet";
            return false;
        }
        const QJsonObject object = entry.toObject();
        cards::Card& card = set.cards[i + 1];
        if (!text(object, "germanWord", card.germanWord, where)
            || !text(object, "germanText", card.germanText, where)
            || !text(object, "foreignWord", card.foreignWord, where)
            || !text(object, "foreignText", card.foreignText, where)
            || !text(object, "phonetic", card.phonetic, where))
            return false;
    }
    return true;
}

} // namespace

bool writeDump(const cards::CardHeader& h, const cards::CardSet& set, bool headerOnly,
               const std::function<bool(const std::string&)>& write)
{
    const auto header = jsonStrings<6>({&h.firstLine, &h.title, &h.date, &h.language, &h.source,
                                        &h.fontCode});
    std::string out = "{\n";
    appendMember(out, "  ", "firstLine", header[0]);
    out += "\n  \"cardCount\": " + std::to_string(h.cardCount) + ",\n";
    appendMember(out, "  ", "title", header[1]);
    out += '\n';
    appendMember(out, "  ", "date", header[2]);
    out += '\n';
    appendMember(out, "  ", "language", header[3]);
    out += '\n';
    appendMember(out, "  ", "source", header[4]);
    out += '\n';
    appendMember(out, "  ", "fontCode", header[5], !headerOnly);
    out += '\n';
    if (!headerOnly) {
        out += "  \"cards\": [";
        for (std::size_t i = 1; i < set.cards.size(); ++i) {
            const cards::Card& c = set.cards[i];
            const auto texts = jsonStrings<5>(
                {&c.germanWord, &c.germanText, &c.foreignWord, &c.foreignText, &c.phonetic});
            out += i == 1 ? "\n    {" : ",\n    {";
            appendMember(out, "", "germanWord", texts[0]);
            appendMember(out, " ", "germanText", texts[1]);
            appendMember(out, " ", "foreignWord", texts[2]);
            appendMember(out, " ", "foreignText", texts[3]);
            appendMember(out, " ", "phonetic", texts[4], false);
            out += '}';
            if (out.size() > (1u << 20)) {
                if (!write(out))
                    return false;
                out.clear();
            }
        }
        out += set.cards.size() > 1 ? "\n  ]\n" : "]\n";
    }
    out += "}\n";
    return write(out);
}

bool setFromJson(std::string_view text, cards::CardSet& set, std::string& problem)
{
    QJsonObject root;
    return parseJson(text, root, problem) && fillSet(root, set, problem);
}

} // namespace cardtool
