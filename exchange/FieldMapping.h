#pragma once
// Which field of another program's notes (a deck's note type, a table's
// columns) becomes which card field: proposed from the fields' names, from
// which field holds German words (umlauts, ß, articles, German endings) and
// which holds pronunciations; the order of the fields decides what neither
// tells. And the language a deck's or table's name names.

#include "cards/CardSet.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// For each card field in ColumnOrder, the source field (1-based) it takes;
// 0 for none.
using FieldChoice = std::array<int, 5>;

// What the source offers: its fields' names and its first notes.
struct SourcePreview {
    std::vector<std::string> names; // UTF-8; "Spalte N" where the source names none
    bool named = false;             // the names are the source's own
    std::vector<std::vector<std::string>> notes; // plain text, UTF-8, one entry per field
    std::string name;               // the deck's or table's name
};

struct FieldProposal {
    FieldChoice fields{};
    std::string reason; // German: what decided it
};

// How many notes a preview holds, and the proposal looks at.
inline constexpr std::size_t PreviewNotes = 20;

FieldProposal proposeFields(const SourcePreview& preview);

// Who decides for a source: the proposal taken, or the learner asked with
// it; none where the import is called off.
using FieldChooser = std::function<std::optional<FieldChoice>(const SourcePreview&, const FieldProposal&)>;

// "„Front“ → Vokabel, „Back“ → Deutsch": the card fields in ColumnOrder.
std::string describeChoice(const std::vector<std::string>& names, const FieldChoice& choice);

// How German a text looks: above 0 German, below 0 another language, 0 no sign.
int germanEvidence(std::string_view utf8);

// The language a name names as a whole word ("Englisch Grundwortschatz",
// "English::Verbs"), in German; none where it names none.
std::optional<cards::Text> languageInName(std::string_view utf8);

// The language a field's or column's name is, whole ("Englisch", "english").
std::optional<cards::Text> languageNamed(std::string_view utf8);

// The card field a field's or column's name names (its German name, another
// usual one); none for a language or an unknown name.
std::optional<cards::Field> fieldNamed(std::string_view utf8);

// Lower case for ASCII and the German letters of UTF-8 (Ä, Ö, Ü), trimmed.
std::string lowerName(std::string_view utf8);

} // namespace exchange
