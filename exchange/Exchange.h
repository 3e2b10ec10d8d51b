#pragma once
// Card sets as tab-separated text for other flash-card programs, Anki first
// of all: the file headers Anki reads (#separator, #html, #notetype, #deck,
// #columns), one line per card, and header lines of our own that Anki passes
// over, so a set comes back byte for byte. Reading also takes the plain
// tables other programs and spreadsheets write: two to five columns,
// tab-, semicolon- or comma-separated, fields in double quotes.

#include "cards/Buffer.h"
#include "cards/CardSet.h"
#include "exchange/FieldMapping.h"

#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// The columns in the order a table holds them when it does not name them.
inline constexpr std::array<cards::Field, 5> ColumnOrder = {
    cards::Field::GermanWord, cards::Field::ForeignWord, cards::Field::GermanText,
    cards::Field::ForeignText, cards::Field::Phonetic};

// The note type the header asks Anki for; its fields are named like the columns.
inline constexpr char NoteTypeName[] = "Vokabelsuite";

// A header line of a table made from a deck package's notes: its lines are
// no lines the user has seen, so a message names the card alone.
inline constexpr char PackageHeader[] = "#paket:anki\n";

// The whole table for `set`, UTF-8, lines ending in LF. Its bytes are not a
// std::string, which would fill them all with zeros before they are written.
struct Table {
    cards::Buffer bytes;
    std::size_t start = 0; // where in bytes the table begins
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data() + start, size}; }
};
Table exportTable(const cards::CardSet& set);

// The same cards as another program's notes, for a writer that takes them
// while they are made: the number of cards the table holds; the fields of
// cards [first, end) (numbered from 1) as the table carries them (HTML, the
// pronunciation as IPA) but never quoted, the key lines they need onto
// keyLines; and the table's head with the key lines of all cards.
struct NoteFields {
    cards::Buffer bytes; // used again where it has room
    struct Note {
        std::size_t start = 0, size = 0; // in bytes: the five fields, `separator` between them
        std::size_t firstSize = 0;       // of the first field
    };
    std::vector<Note> notes;
    std::string_view fields(const Note& note) const { return bytes.view().substr(note.start, note.size); }
    std::string_view firstField(const Note& note) const { return bytes.view().substr(note.start, note.firstSize); }
};
std::size_t exportedCardCount(const cards::CardSet& set);
void noteFields(const cards::CardSet& set, std::size_t first, std::size_t end, char separator, std::string& keyLines,
                NoteFields& out);
std::string exportHead(const cards::CardSet& set, std::string_view keyLines);

// The deck the head names for the set: its title, control characters as
// spaces (Anki takes the name up to the line end); empty for no title.
std::string deckName(const cards::CardSet& set);

struct ImportOptions {
    // Put for every character a card file cannot hold; without it they are a
    // fault, listed all at once.
    std::optional<char16_t> standIn;
    // Or a stand-in for each such character (its letter without the accent,
    // a look-alike): what the editor offers. Takes precedence over standIn.
    std::function<std::u16string(char32_t)> standInFor;
    // Whether the first row names the columns; unset: when it does, by the
    // fields' names, other usual ones or a language's.
    std::optional<bool> headerRow;
    // The set's title when the table names none: the file's name.
    std::u16string title;
    // Who says which column holds which card field, shown the columns and
    // the first cards (not for a package's notes, whose fields are chosen
    // before). Unset: a table that names its columns keeps them, any other
    // takes the proposal.
    FieldChooser chooseFields;
};

struct ImportResult {
    bool ok = false;
    std::string message; // German, UTF-8, naming the line, when not ok
    std::vector<std::string> notes; // German: what was taken otherwise than it stood, or left out
    bool unencodable = false; // the fault is the list of characters a card file cannot hold
    bool notUtf8 = false;     // the fault is bytes that are no UTF-8
    cards::CardSet set;
    std::optional<cards::Text> date; // the set's date, when the table carries one
    bool cancelled = false;   // the chooser called the import off
    std::string mapping;      // German: which column became which field, where the table did not name them
};

// Reads a table as exportTable writes it, as Anki exports notes, or a plain
// table. Nothing of a table with a fault is taken.
ImportResult importTable(std::string_view bytes, const ImportOptions& options = {});

} // namespace exchange
