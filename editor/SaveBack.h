#pragma once
// Saving a set back where it came from, and the characters a card file
// cannot hold, found all at once before a save.

#include "cards/CardSet.h"
#include "editor/EditorState.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

#include <functional>

namespace editor {

// Remembers path as the file the set now matches: the save dialog starts
// there and Ctrl+S writes back to it.
void rememberSavedFile(EditorState& state, const QString& path);
// Whether the remembered file was changed on disk (or removed) since.
bool savedFileChangedOnDisk(const EditorState& state);

// One character of the set that Windows-1252 has no byte for.
struct BadCharacter {
    QString place;     // "Karte 2, Feld „Text für Deutsch“" or "Kopfwert „Titel“"
    QString character; // the character itself (one or two UTF-16 units)
    char32_t codePoint = 0;
    QString standIn;   // what it is replaced by when the user agrees
};

// Every such character in the header values and the cards 1..cardCount.
QList<BadCharacter> findUnencodable(const cards::CardSet& set);
// The stand-in for one character: its letter without the accent where the
// code page has that, a close look-alike for a few others, "?" otherwise.
QString standInFor(const QString& character);
// Replaces every such character by its stand-in.
void replaceUnencodable(cards::CardSet& set);
// The question that lists them and offers the replacement.
QString unencodableQuestion(const QList<BadCharacter>& found);

using Asker = std::function<platform::MsgAnswer(const QString& text, platform::MsgButtons buttons,
                                                platform::MsgIcon icon, const QString& title, int defaultButton)>;

// Before a save: true when the set may be written (it holds no such
// character, or the user had them replaced); false to go back and edit.
bool settleUnencodable(cards::CardSet& set, const Asker& ask);

} // namespace editor
