#pragma once
// The small clean-up a card's texts get when a forward step stores them.

#include <QString>

namespace editor {

// Every straight double quote becomes the closing typographic quote (U+201D),
// the one quote a card file stores.
void ReplaceQuotes(QString& text);

// A blank after ";" and then after "," where a character follows directly.
// Each pass fixes its end once, before it inserts anything, so the last
// characters of a pass (one per blank inserted) are not looked at; the first
// and the last character never are. Card files typed so far rely on exactly this.
void SpaceAfterPunctuation(QString& text);

} // namespace editor
