#pragma once
// The five entry fields of the editor window, VokabelInput(0..4), by what
// they hold, and the card field each shows.

#include "cards/CardSet.h"

namespace editor {

enum EntryField : int {
    ForeignWordField = 0,
    PronunciationField = 1, // typed in ordinary keys, shown in the phonetic font
    GermanWordField = 2,
    ForeignTextField = 3,
    GermanTextField = 4,
};
inline constexpr int EntryFieldCount = 5;

inline constexpr cards::Field CardFieldOf[EntryFieldCount] = {
    cards::Field::ForeignWord, cards::Field::Phonetic, cards::Field::GermanWord, cards::Field::ForeignText,
    cards::Field::GermanText};

} // namespace editor
