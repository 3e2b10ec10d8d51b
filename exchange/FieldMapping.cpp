/*
 * Guesses which column of an imported table holds which card field, and puts a chosen mapping into
 * words. Column names are tried first, after lowerName has lowered them, against the fields'
 * display names, a list of aliases and a list of language names. The preview's sample notes are
 * then scored per column: a share that looks like IPA marks the pronunciation, and a per-field
 * German score, summed and averaged, decides which word and text columns are German. proposeFields
 * returns a choice that holds, for each ColumnOrder slot, a 1-based column number (0 for none),
 * together with a German reason.
 */
#include "exchange/FieldMapping.h"

#include "exchange/DelimitedReader.h"
#include "exchange/Exchange.h"

#include <algorithm>
#include <cstddef>

namespace exchange {

namespace {

// Languages a name may name, in German and in English, and the name the
// card set takes.
struct LanguageName {
    const char* name;
    const char16_t* language;
};
// Keys are compared with lowerName output, so they must be written in lower case with lower-case
// umlauts, or they never match.
constexpr LanguageName LanguageNames[] = {
    {"englisch", u"Englisch"},       {"english", u"Englisch"},           {"französisch", u"Französisch"},
    {"french", u"Französisch"},      {"spanisch", u"Spanisch"},          {"spanish", u"Spanisch"},
    {"italienisch", u"Italienisch"}, {"italian", u"Italienisch"},        {"latein", u"Latein"},
    {"latin", u"Latein"},            {"russisch", u"Russisch"},          {"russian", u"Russisch"},
    {"niederländisch", u"Niederländisch"}, {"dutch", u"Niederländisch"}, {"portugiesisch", u"Portugiesisch"},
    {"portuguese", u"Portugiesisch"}, {"schwedisch", u"Schwedisch"},     {"swedish", u"Schwedisch"},
    {"polnisch", u"Polnisch"},       {"polish", u"Polnisch"},            {"türkisch", u"Türkisch"},
    {"turkish", u"Türkisch"},        {"griechisch", u"Griechisch"},      {"greek", u"Griechisch"},
};

// Other names a source gives the card's fields.
struct FieldAlias {
    const char* name;
    cards::Field field;
};
// Tried only after the fields' own display names, so a display name wins over an alias of the same
// spelling.
constexpr FieldAlias FieldAliases[] = {
    {"german", cards::Field::GermanWord},        {"wort", cards::Field::GermanWord},
    {"fremdwort", cards::Field::ForeignWord},    {"übersetzung", cards::Field::ForeignWord},
    {"aussprache", cards::Field::Phonetic},      {"lautschrift", cards::Field::Phonetic},
    {"ipa", cards::Field::Phonetic},             {"pronunciation", cards::Field::Phonetic},
    {"beispiel", cards::Field::GermanText},      {"text", cards::Field::GermanText},
};

// Gives the slot of f in ColumnOrder, the index that choice and byName use.
std::size_t indexOf(cards::Field f)
{
    return std::size_t(std::find(ColumnOrder.begin(), ColumnOrder.end(), f) - ColumnOrder.begin());
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The letters of the name's words, lower case: split at every ASCII sign
// that is no letter.
std::vector<std::string> wordsOf(const std::string& lowered)
{
    // Starts with one empty word so the loop can always append to back(); a run of separators
    // leaves at most one empty word at the end, which is dropped below. Bytes from 0x80 up count
    // as letters, so UTF-8 umlauts stay inside words, while digits split them.
    std::vector<std::string> words(1);
    for (char c : lowered) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (c >= 'a' && c <= 'z'))
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Signs of a pronunciation written in IPA, or in the brackets dictionaries
// put around one.
bool looksLikePronunciation(std::string_view text)
{
    // The bracket test needs at least three bytes, so "[]" or "//" alone do not count.
    text = trimmed(text);
    if (text.size() >= 3
        && ((text.front() == '[' && text.back() == ']') || (text.front() == '/' && text.back() == '/')))
        return true;
    // One IPA sign anywhere is enough; the check compares UTF-8 bytes as substrings.
    for (const char* sign : {"ə", "ɪ", "ʊ", "ʃ", "ʒ", "θ", "ð", "ŋ", "æ", "ɑ", "ɔ", "ɛ", "ʌ", "ˈ", "ˌ", "ː", "ɜ", "ɒ"})
        if (contains(text, sign))
            return true;
    return false;
}

// Of the notes' non-empty fields i: how many, their German evidence in
// sum, and how many look like a pronunciation.
struct FieldLook {
    std::size_t filled = 0;
    int german = 0;
    std::size_t pronunciations = 0;
    // Averages over non-empty fields only; an empty column gives 0, so it leans neither way.
    double germanPerNote() const { return filled ? double(german) / double(filled) : 0.0; }
    // At least half of the filled fields must look like IPA: 3 of 6 qualifies, 2 of 5 does not.
    bool pronunciation() const { return filled > 0 && pronunciations * 2 >= filled; }
};

FieldLook lookAt(const SourcePreview& preview, std::size_t i)
{
    FieldLook look;
    for (const auto& note : preview.notes) {
        // Rows too short to have column i, and blank fields, are not counted, so they do not
        // dilute the averages.
        if (i >= note.size() || trimmed(note[i]).empty())
            continue;
        ++look.filled;
        look.german += germanEvidence(note[i]);
        look.pronunciations += looksLikePronunciation(note[i]) ? 1 : 0;
    }
    return look;
}

std::string fieldName(const SourcePreview& preview, std::size_t i)
{
    // Names the table gave are put in German quotation marks; other names are shown as they stand.
    return preview.named ? "„" + preview.names[i] + "“" : preview.names[i];
}

} // namespace

std::string lowerName(std::string_view s)
{
    // Umlaut capitals are replaced after lower(), each two-byte UTF-8 sequence by a two-byte one,
    // so replacing two bytes keeps positions valid.
    std::string out = lower(trimmed(s));
    for (const auto& [upper, small] : {std::pair{"Ä", "ä"}, std::pair{"Ö", "ö"}, std::pair{"Ü", "ü"}}) {
        for (std::size_t at = out.find(upper); at != std::string::npos; at = out.find(upper, at))
            out.replace(at, 2, small);
    }
    return out;
}

std::optional<cards::Text> languageNamed(std::string_view utf8)
{
    const std::string name = lowerName(utf8);
    // Matches only the whole name, so "Englisch (UK)" fails here; languageInName finds it word by
    // word.
    for (const LanguageName& known : LanguageNames)
        if (name == known.name)
            return cards::Text(known.language);
    return std::nullopt;
}

std::optional<cards::Text> languageInName(std::string_view utf8)
{
    for (const std::string& word : wordsOf(lowerName(utf8)))
        if (std::optional<cards::Text> language = languageNamed(word))
            return language;
    return std::nullopt;
}

std::optional<cards::Field> fieldNamed(std::string_view utf8)
{
    const std::string name = lowerName(utf8);
    for (cards::Field f : ColumnOrder)
        if (lowerName(cards::fieldDisplayName(f)) == name)
            return f;
    for (const FieldAlias& alias : FieldAliases)
        if (name == alias.name)
            return alias.field;
    return std::nullopt;
}

int germanEvidence(std::string_view utf8)
{
    const std::string text = lowerName(utf8);
    // A pronunciation scores 0, so an IPA column counts as neither German nor foreign.
    if (text.empty() || looksLikePronunciation(text))
        return 0;
    int evidence = 0;
    // German letters, and the articles a German noun is learnt with.
    if (contains(text, "ä") || contains(text, "ö") || contains(text, "ü") || contains(text, "ß"))
        evidence += 2;
    for (const char* article : {"der ", "die ", "das ", "ein ", "eine ", "den ", "dem "})
        if (text.starts_with(article))
            evidence += 2;
    // A German noun is written with a capital.
    const char first = trimmed(utf8).empty() ? ' ' : trimmed(utf8).front();
    if ((first >= 'A' && first <= 'Z') || trimmed(utf8).starts_with("Ä") || trimmed(utf8).starts_with("Ö")
        || trimmed(utf8).starts_with("Ü"))
        evidence += 1;
    // The ending rules look only at the last word, which must be at least two bytes longer than
    // the ending: "ig" needs four bytes, as in "lustig". Only the first ending that fits counts.
    const std::vector<std::string> words = wordsOf(text);
    const std::string last = words.empty() ? std::string() : words.back();
    for (const char* ending : {"ung", "heit", "keit", "schaft", "lich", "isch", "chen", "lein", "ig", "en"})
        if (last.size() > std::char_traits<char>::length(ending) + 1 && last.ends_with(ending)) {
            evidence += 1;
            break;
        }
    if (contains(text, "sch") || contains(text, "tz") || contains(text, "pf"))
        evidence += 1;

    // Signs of another language: its articles, the letters German lacks,
    // English spellings.
    for (const char* article : {"the ", "a ", "an ", "to ", "le ", "la ", "les ", "un ", "une ", "el ", "los ",
                                "las ", "una ", "il ", "lo ", "gli "})
        if (text.starts_with(article))
            evidence -= 2;
    for (const char* accent : {"é", "è", "ê", "ë", "à", "â", "ç", "ñ", "á", "í", "ó", "ú", "ì", "ò", "ù", "î", "ô", "û",
                               "œ", "æ", "ø", "å", "¿", "¡", "ã", "õ"})
        if (contains(text, accent)) {
            evidence -= 2;
            break;
        }
    if (contains(text, "th") || contains(text, "y"))
        evidence -= 1;
    // The first c followed by neither h nor k, or standing at the end, costs one point; later ones
    // cost nothing.
    for (std::size_t at = text.find('c'); at != std::string::npos; at = text.find('c', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : ' ';
        if (next != 'h' && next != 'k') { // a c alone is rare in German words
            evidence -= 1;
            break;
        }
    }
    for (const char* ending : {"ing", "ly", "ness", "ous", "tion"})
        if (last.size() > std::char_traits<char>::length(ending) + 1 && last.ends_with(ending)) {
            evidence -= 1;
            break;
        }
    // Keeps each field's weight in the column average between -3 and 3. For example, "die Straße"
    // gains 2 for ß and 2 for the article, so 4 is clamped to 3.
    return std::clamp(evidence, -3, 3);
}

FieldProposal proposeFields(const SourcePreview& preview)
{
    FieldProposal proposal;
    FieldChoice& choice = proposal.fields;
    const std::size_t count = preview.names.size();
    // Columns already given to a field, so that each column serves at most one field.
    std::vector<bool> used(count, false);
    // Slots that were set from a name; the heuristics below never move these.
    std::array<bool, 5> byName{};
    const std::size_t german = indexOf(cards::Field::GermanWord);
    const std::size_t foreign = indexOf(cards::Field::ForeignWord);
    const std::size_t phonetic = indexOf(cards::Field::Phonetic);
    const std::size_t gt = indexOf(cards::Field::GermanText), ft = indexOf(cards::Field::ForeignText);

    // Names first: the source's own names say it best.
    for (std::size_t i = 0; preview.named && i < count; ++i) {
        std::optional<cards::Field> f = fieldNamed(preview.names[i]);
        // A column named after a language, such as "Englisch", becomes the foreign word, but only
        // when its name is not a field name.
        if (!f && languageNamed(preview.names[i]))
            f = cards::Field::ForeignWord;
        // The first column with a given name wins; a later column of the same name stays unused
        // and is placed by order.
        if (f && choice[indexOf(*f)] == 0) {
            choice[indexOf(*f)] = int(i + 1);
            byName[indexOf(*f)] = true;
            used[i] = true;
        }
    }
    std::vector<FieldLook> looks;
    for (std::size_t i = 0; i < count; ++i)
        looks.push_back(lookAt(preview, i));
    std::vector<std::string> reasons;
    // A field of pronunciations where no name named one.
    for (std::size_t i = 0; i < count && choice[phonetic] == 0; ++i) {
        if (!used[i] && looks[i].pronunciation()) {
            choice[phonetic] = int(i + 1);
            used[i] = true;
            reasons.push_back(fieldName(preview, i) + " sieht nach Lautschrift aus");
        }
    }
    // The rest in their order.
    for (std::size_t k = 0, i = 0; k < choice.size(); ++k) {
        if (choice[k] != 0)
            continue;
        while (i < count && used[i])
            ++i;
        if (i == count)
            break;
        choice[k] = int(i + 1);
        used[i++] = true;
    }
    // Which of the two word fields is German, where no name said it.
    if (!byName[german] && !byName[foreign] && choice[german] && choice[foreign]) {
        const FieldLook& g = looks[std::size_t(choice[german] - 1)];
        const FieldLook& f = looks[std::size_t(choice[foreign] - 1)];
        if (f.germanPerNote() > 0.0 && f.germanPerNote() >= g.germanPerNote() + 0.5) {
            std::swap(choice[german], choice[foreign]);
            // The texts follow the words unless a name fixed one of them.
            if (!byName[gt] && !byName[ft])
                std::swap(choice[gt], choice[ft]); // the texts most often in the words' order
            // After the swap, choice[german] is the column that looked German.
            reasons.insert(reasons.begin(), fieldName(preview, std::size_t(choice[german] - 1)) + " sieht deutsch aus");
        } else if (g.germanPerNote() > 0.0 && g.germanPerNote() >= f.germanPerNote() + 0.5) {
            reasons.insert(reasons.begin(), fieldName(preview, std::size_t(choice[german] - 1)) + " sieht deutsch aus");
        } else {
            reasons.insert(reasons.begin(), g.germanPerNote() <= 0.0 && f.germanPerNote() <= 0.0
                                                ? "kein Feld sieht deutsch aus; nach der Reihenfolge"
                                                : "nach der Reihenfolge");
        }
    } else if (std::any_of(byName.begin(), byName.end(), [](bool b) { return b; })) {
        reasons.insert(reasons.begin(), "nach den Namen der Felder");
    }
    // A text that plainly is German, or plainly is not, goes to its side.
    if (!byName[gt] && !byName[ft]) {
        // Gives +1 for a column averaging 0.5 or more, -1 for -0.5 or less, and 0 otherwise or
        // when there is no column (n is 0).
        const auto side = [&](int n) {
            const double g = n ? looks[std::size_t(n - 1)].germanPerNote() : 0.0;
            return g >= 0.5 ? 1 : g <= -0.5 ? -1 : 0;
        };
        // Swaps when the German text column is plainly foreign and the foreign one is not, or when
        // the foreign text column is plainly German and the German one is not.
        if ((side(choice[gt]) == -1 && side(choice[ft]) != -1) || (side(choice[ft]) == 1 && side(choice[gt]) != 1))
            std::swap(choice[gt], choice[ft]);
    }
    // The reasons are joined with "; ", and the word-field reason comes first.
    for (const std::string& reason : reasons)
        proposal.reason += (proposal.reason.empty() ? "" : "; ") + reason;
    return proposal;
}

// Each set slot reads "name → field", and a column number beyond the names reads "Feld n"; slots
// below 1 are skipped, so no choice gives an empty string.
std::string describeChoice(const std::vector<std::string>& names, const FieldChoice& choice)
{
    std::string text;
    for (std::size_t k = 0; k < choice.size(); ++k) {
        const int n = choice[k];
        if (n < 1)
            continue;
        if (!text.empty())
            text += ", ";
        text += (std::size_t(n) <= names.size() ? names[std::size_t(n - 1)] : "Feld " + std::to_string(n)) + " → "
                + cards::fieldDisplayName(ColumnOrder[k]);
    }
    return text;
}

} // namespace exchange
