/*
 * Reads the head lines at the top of a delimited table into a Head, stopping before the first card
 * line so that the caller's reader starts on the cards. Each pass peeks at the next line with a
 * copy of the reader and consumes it only once it is known to belong to the head. Keys are matched
 * after lower-casing, and unknown keys are passed over. Key lines append their unescaped keys to
 * one shared text and record offsets into it, and they are put in card order once the head is
 * read. Any fault stops reading and returns false with a German message naming the line.
 */
#include "exchange/Head.h"

#include "cards/Utf.h"

#include <algorithm>

namespace exchange {

namespace {

// A header value: backslash, carriage return and line feed were escaped.
bool unescapeHeader(std::string_view value, std::u16string& out)
{
    // The caller passes one buffer for every key line, so whatever an earlier line left in it has
    // to go.
    out.clear();
    if (value.find('\\') == std::string_view::npos) // nothing escaped: as it is
        return cards::appendUtf8(value, out);
    std::u16string raw;
    if (!cards::appendUtf8(value, raw))
        return false;
    // Only \\, \r and \n are undone; any other backslash, or one at the very end, is kept as it
    // stands. For example, the bytes a\nb become a, a line feed, b.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            const char16_t next = raw[i + 1];
            if (next == u'\\' || next == u'r' || next == u'n') {
                out += next == u'\\' ? u'\\' : next == u'r' ? u'\r' : u'\n';
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return true;
}

} // namespace

bool readHead(Reader& reader, Head& head, std::string& problem)
{
    std::u16string typed; // a key line's keys, the buffer used again
    // first is true only on the first pass, and a blank line counts as a pass, so a tags line must
    // be the very first line.
    for (bool first = true; !reader.atEnd(); first = false) {
        // The copy only peeks, so a card line that ends the loop is still unread in reader.
        Reader ahead = reader;
        const std::string_view next = ahead.takeLine();
        // A blank line does not end the head: a later #html:true still counts.
        if (next.empty() && !ahead.atEnd()) {
            reader.takeLine();
            continue;
        }
        // "tags:" alone on the first line is an old way of Anki's to tag all
        // notes; with a separator on it, it is a card.
        const bool tagLine = first && next.substr(0, 5) == "tags:" && next.find_first_of("\t;,") == std::string_view::npos;
        // next can only be empty here when it is the last line.
        if (next.empty() || (next[0] != '#' && !tagLine))
            break;
        const std::size_t start = reader.at();
        // The line is located only when a message needs it.
        const auto line = [&reader, start] { return reader.lineAt(start); };
        const std::string_view text = reader.takeLine();
        // The tags line is read past and otherwise ignored.
        if (text[0] != '#')
            continue;
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            continue; // a comment
        // A line such as "# Separator : tab" gives the key "separator" and the value " tab".
        const std::string key = lower(trimmed(text.substr(1, colon - 1)));
        const std::string_view value = text.substr(colon + 1);
        // This accepts only digits and gives up once the value passes 1000, so it can never
        // overflow. An empty value or 0 yields 0, which counts as a failure.
        auto number = [&](std::size_t& into) {
            const std::string_view digits = trimmed(value);
            into = 0;
            for (char c : digits) {
                if (c < '0' || c > '9' || into > 1000)
                    return false;
                into = into * 10 + std::size_t(c - '0');
            }
            return into > 0;
        };
        if (key == "separator") {
            head.separator = separatorFrom(value);
            if (!head.separator) {
                problem = lineText(line()) + "unbekanntes Trennzeichen „" + std::string(value)
                          + "“ (bekannt: tab, semicolon, comma, pipe, colon, space).";
                return false;
            }
        } else if (key == "html") {
            const std::string flag = lower(trimmed(value));
            if (flag != "true" && flag != "false") {
                problem = lineText(line()) + "#html braucht true oder false.";
                return false;
            }
            head.html = flag == "true";
        } else if (key == "columns") {
            head.columns = std::make_pair(start, std::string(value));
        } else if (key == "deck") {
            std::u16string deck;
            if (!cards::appendUtf8(value, deck)) {
                problem = lineText(line()) + "kein gültiges UTF-8.";
                return false;
            }
            head.deck = deck;
        } else if (key == "notetype column" || key == "deck column" || key == "tags column"
                   || key == "guid column") {
            std::size_t column = 0;
            if (!number(column)) {
                problem = lineText(line()) + "#" + key + " braucht eine Spaltennummer ab 1.";
                return false;
            }
            head.metaColumns.push_back(column);
            if (key == "deck column")
                head.deckColumn = column;
        } else if (key == "paket") {
            head.package = lower(trimmed(value)) == "anki";
        } else if (key == KeysHeader + 1) {
            const std::size_t second = value.find(':');
            std::size_t card = 0;
            const std::string_view number = value.substr(0, second);
            // A value of "12:ka" gives card 12 and the keys "ka". Only one to five digits are
            // accepted.
            const bool digits = !number.empty() && number.size() < 6
                                && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            for (char c : digits ? number : std::string_view())
                card = card * 10 + std::size_t(c - '0');
            if (second == std::string_view::npos || !digits || !unescapeHeader(value.substr(second + 1), typed)) {
                problem = lineText(line()) + "#tasten braucht eine Kartennummer, einen Doppelpunkt und die Tasten.";
                return false;
            }
            // Each line keeps only its offset and length into keyText, which keysOf reads back.
            head.keys.push_back({card, head.keyText.size(), typed.size()});
            head.keyText += typed;
        } else {
            // When the same key appears again, the later value replaces the earlier one in own.
            for (const HeaderKey& own : OwnHeader) {
                if (key != own.key)
                    continue;
                std::u16string text16;
                if (!unescapeHeader(value, text16)) {
                    problem = lineText(line()) + "kein gültiges UTF-8.";
                    return false;
                }
                head.own[key] = text16;
            }
        }
    }
    // Ours come in the cards' order; others may not, and a card named twice
    // keeps its last line.
    using KeyLine = Head::KeyLine;
    // The sort and merge run only when some card is not strictly after the one before it.
    if (std::adjacent_find(head.keys.begin(), head.keys.end(), [](const KeyLine& a, const KeyLine& b) {
            return a.card >= b.card;
        }) != head.keys.end()) {
        // Because the sort is stable, lines for the same card keep their file order. For example,
        // cards 3, 1, 3 become 1, 3, 3, and the merge then keeps the second 3.
        std::stable_sort(head.keys.begin(), head.keys.end(), [](const KeyLine& a, const KeyLine& b) { return a.card < b.card; });
        std::vector<KeyLine> last;
        for (const KeyLine& line : head.keys) {
            if (!last.empty() && last.back().card == line.card)
                last.back() = line;
            else
                last.push_back(line);
        }
        head.keys = std::move(last);
    }
    return true;
}

} // namespace exchange
