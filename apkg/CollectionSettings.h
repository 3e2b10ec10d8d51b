#pragma once
// The settings of the legacy collection we write, as Anki keeps them in
// JSON: the note type "Vokabelsuite" with its five fields and its card
// template, the deck named like the set, the deck options, and the table's
// head (for the way back) under a key of the settings Anki keeps but does
// not show.

#include "apkg/Schedule.h"
#include "cards/CardSet.h"

#include <QtGlobal>

#include <array>
#include <string>
#include <vector>

namespace apkg {

// A fixed id: a second set sent to the same Anki uses the same note type.
constexpr qint64 NoteTypeId = 1765000000000;

// The settings' key our own table head travels under.
constexpr char HeadKey[] = "vokabelsuiteKopf";

struct CollectionInput {
    const cards::CardSet& set;
    const std::string& deckName;
    const std::string& title;
    qint64 now;
    const std::vector<NoteProgress>* progress = nullptr; // by exported card; none: all new
};

// conf, models, decks and dconf of `col`; keyLines: the key lines of all cards.
std::array<std::string, 4> collectionSettings(const CollectionInput& in, const std::string& keyLines);

} // namespace apkg
