// A second program on the learner's database: grades the cards of one set
// over and over and prints the number of each grade once it is committed.
// Arguments: FOLDER COUNT (negative: until it is killed), or FOLDER session:
// learns the set's day with the plan's session as merkzug does, every
// third card not known, until the day is over.

#include "lernplan/Session.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool learnSession = qstrcmp(argv[2], "session") == 0;
    const long count = std::strtol(argv[2], nullptr, 10);
    auto opened = lernplan::ReviewStore::open(folder);
    if (!opened.store) {
        std::printf("FEHLER %s\n", qPrintable(opened.message));
        return 1;
    }
    cards::CardSet set;
    set.resize(40);
    for (int i = 1; i <= 40; ++i) {
        set.cards[std::size_t(i)].foreignWord = QStringLiteral("word %1").arg(i).toStdU16String();
        set.cards[std::size_t(i)].germanWord = QStringLiteral("Wort %1").arg(i).toStdU16String();
    }
    const auto keys = lernplan::keysOf(set);
    const auto known = lernplan::choosePlan(*opened.store, folder + QStringLiteral("/lektion.vkd"), keys, true);
    if (!known) {
        std::printf("FEHLER %s\n", qPrintable(opened.store->lastMessage()));
        return 1;
    }
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    if (learnSession) {
        lernplan::Session session(*opened.store, *known, keys, start.date());
        QDateTime now = start;
        for (long i = 0;; ++i) {
            now = now.addSecs(20);
            if (session.next(now) == 0)
                break;
            const auto graded = i % 3 == 2 ? session.notKnown(now) : session.known(now);
            if (!graded.ok) {
                std::printf("FEHLER %s\n", qPrintable(graded.message));
                return 1;
            }
            std::printf("%ld\n", i + 1);
            std::fflush(stdout);
        }
        std::printf("wiederholt %d\n", session.reviewed());
        return 0;
    }
    for (long i = 0; count < 0 || i < count; ++i) {
        // A day of 40 grades, every third one not known.
        const auto grade = i % 3 == 2 ? lernplan::Grade::Again : lernplan::Grade::Good;
        const auto graded = opened.store->grade(known->id, keys[std::size_t(1 + i % 40)], grade,
                                                start.addDays(i / 40).addSecs(i % 40));
        if (!graded.ok) {
            std::printf("FEHLER %s\n", qPrintable(graded.message));
            return 1;
        }
        std::printf("%ld\n", i + 1);
        std::fflush(stdout);
    }
    return 0;
}
