#pragma once
// Card texts as the learner windows show them.

#include "cards/CardSet.h"

#include <QString>

namespace learners {

// "@" marks a line break inside a card's text; the learners turn it into a
// carriage return for good (the set in memory keeps the change).
void breakLines(cards::Text& text);

// The text for a label: a label breaks lines at line feeds only, so each
// carriage return shows as one, and a carriage return with its line feed
// (a break typed in the editor) as one too. The set keeps its breaks.
QString displayText(const cards::Text& text);

} // namespace learners
