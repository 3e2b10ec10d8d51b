#pragma once
// Card sets made up on the spot for the tests of the windows and the learning
// state: each fixture says how its cards read, this makes the set.

#include "cards/CardSet.h"
#include "cardfiles/QtCardText.h"

#include <QString>

namespace testutil {

// The five texts of card i; "%1" in them stands for i.
struct CardPattern {
    QString germanWord;
    QString germanText = {};
    QString foreignWord = {};
    QString foreignText = {};
    QString phonetic = {};
};

// A set of `count` cards after `pattern`, with the given header values, as a
// good load leaves it.
inline cards::CardSet makeCardSet(int count, const CardPattern& pattern, const QString& title = {},
                                  const QString& fontCode = {}, const QString& language = {})
{
    auto text = [](QString t, int i) { return cardfiles::toCardText(t.replace(QStringLiteral("%1"), QString::number(i))); };
    cards::CardSet set;
    set.resize(std::int16_t(count));
    set.title = cardfiles::toCardText(title);
    set.fontCode = cardfiles::toCardText(fontCode);
    set.language = cardfiles::toCardText(language);
    for (int i = 1; i <= count; ++i) {
        cards::Card& c = set.cards[std::size_t(i)];
        c.germanWord = text(pattern.germanWord, i);
        c.germanText = text(pattern.germanText, i);
        c.foreignWord = text(pattern.foreignWord, i);
        c.foreignText = text(pattern.foreignText, i);
        c.phonetic = text(pattern.phonetic, i);
    }
    return set;
}

} // namespace testutil
