#pragma once
// A table made from another program's notes (the notes of a deck package),
// for importTable: a card for each note from the fields the columns take,
// HTML and all, so the HTML, the IPA and the code page are handled where
// they are for every table. Sound and picture references name media files a
// card set cannot hold: they are left out and counted.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

class NoteTable {
public:
    // ownHead: the head of our own table that a package of ours carries,
    // taken where every line of it is a header line and `useOwnHead` (the
    // fields are ours, in our order); else a head of Anki's with `deck`.
    // room: about how many bytes the notes' fields take.
    NoteTable(std::string ownHead, bool useOwnHead, const std::optional<std::string>& deck, std::size_t room);

    // The next card: the field each column takes, in ColumnOrder; none for
    // a column that takes no field.
    void addCard(const std::optional<std::string_view> (&columns)[5]);

    std::size_t mediaReferences() const { return references_; }
    std::string& text() { return table_; }

private:
    std::string table_;
    std::size_t references_ = 0;
};

} // namespace exchange
