#pragma once
// A learner's database in a temporary folder, card sets of numbered words,
// and reviews on days relative to a fixed today.

#include "lernplan/Session.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

namespace plantest {

inline const QDate Today(2026, 12, 17);

inline QDateTime at(int dayOffset, int hour = 12)
{
    return QDateTime(Today.addDays(dayOffset), QTime(hour, 0));
}

// Card i asks "word i" for "Wort i".
inline cards::CardSet numberedSet(int count)
{
    cards::CardSet set;
    set.resize(std::int16_t(count));
    for (int i = 1; i <= count; ++i) {
        set.cards[std::size_t(i)].foreignWord = QStringLiteral("word %1").arg(i).toStdU16String();
        set.cards[std::size_t(i)].germanWord = QStringLiteral("Wort %1").arg(i).toStdU16String();
    }
    return set;
}

// One past day's learning of a card: card number, day relative to Today,
// grade 1 or 3. The card then goes through its learning steps, known each
// time, so that day ends with it in review.
using Review = std::array<int, 3>;

struct Plan {
    QTemporaryDir dir;
    std::unique_ptr<lernplan::ReviewStore> store;

    Plan()
    {
        auto opened = lernplan::ReviewStore::open(dir.path());
        store = std::move(opened.store);
    }

    QString setPath(const QString& name = QStringLiteral("lektion.vkd")) const { return dir.filePath(name); }

    // Turns the plan on for the set at `path` and grades the given reviews.
    lernplan::KnownSet prepare(const cards::CardSet& set, const std::vector<Review>& reviews,
                               const QString& path)
    {
        const auto keys = lernplan::keysOf(set);
        auto known = lernplan::choosePlan(*store, path, keys, true);
        if (!known)
            return {};
        QDateTime clock;
        for (const Review& review : reviews) {
            // Grades of one day follow each other a step apart, from noon on.
            clock = clock.isValid() && clock.date() == at(review[1]).date() ? clock.addSecs(600) : at(review[1]);
            auto graded = store->grade(known->id, keys[std::size_t(review[0])], lernplan::Grade(review[2]), clock);
            while (graded.ok && graded.state.inSteps()) {
                clock = clock.addSecs(600);
                graded = store->grade(known->id, keys[std::size_t(review[0])], lernplan::Grade::Good, clock);
            }
            if (!graded.ok)
                return {};
        }
        return *store->find(path, {keys.begin() + 1, keys.end()});
    }
};

} // namespace plantest
