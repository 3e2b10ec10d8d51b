// progressgen SET.vkd OUT.apkg [--reviews N]: the set as an Anki package
// whose notes have GUIDs and tags and whose cards have a history: N review
// rows in all (default 300000) over the last 400 days, all four grades; most
// cards in review and due within the next month, some learning, some
// suspended, some new.

#include "apkg/Apkg.h"
#include "cardfiles/CardFiles.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: progressgen SET.vkd OUT.apkg [--reviews N]\n");
        return 2;
    }
    std::size_t total = 300000;
    if (argc == 5 && std::strcmp(argv[3], "--reviews") == 0)
        total = std::stoul(argv[4]);
    cards::CardSet set;
    const cardfiles::Result read = cardfiles::readCardFile(QString::fromLocal8Bit(argv[1]), false, set);
    if (!read.ok()) {
        std::fprintf(stderr, "%s\n", read.message.toUtf8().constData());
        return 1;
    }
    const std::size_t count = std::size_t(set.cardCount);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 today = QDate::currentDate().toJulianDay();
    const qint64 dayMs = 86400000;
    const qint64 start = now - 400 * dayMs;
    std::vector<apkg::NoteProgress> notes(count);
    for (std::size_t i = 0; i < count; ++i) {
        apkg::NoteProgress& p = notes[i];
        char guid[16];
        std::snprintf(guid, sizeof guid, "b%09zu", i);
        p.guid = guid;
        p.tags = i % 3 ? " bench " : " bench schwer ";
        const std::size_t reviews = total / count + (i < total % count ? 1 : 0);
        // Reviews 40 days apart, each card a second after the one before.
        for (std::size_t k = 0; k < reviews; ++k) {
            const int ease = k == 0 ? 1 : int((i + k) % 7 == 0 ? 1 : (i + k) % 5 == 0 ? 2 : (i + k) % 11 == 0 ? 4 : 3);
            p.reviews.push_back({start + qint64(k) * 40 * dayMs + qint64(i) * 1000, ease, int(k * 10), int(k * 10 - 10),
                                 k == 0 ? 0 : 1});
        }
        switch (i % 20) {
        case 0: // new
            p.due = qint64(i + 1);
            break;
        case 1: // learning, due within the hour
            p.type = apkg::TypeLearning;
            p.queue = apkg::QueueLearning;
            p.due = now / 1000 + 60 * qint64(i % 60);
            p.reps = int(reviews);
            break;
        case 2: // suspended
            p.type = apkg::TypeReview;
            p.queue = apkg::QueueSuspended;
            p.dueDay = today + qint64(i % 30);
            p.ivl = 20;
            p.reps = int(reviews);
            break;
        default:
            p.type = apkg::TypeReview;
            p.queue = apkg::QueueReview;
            p.dueDay = today + qint64(i % 30);
            p.ivl = 10 + int(i % 50);
            p.factor = 2500;
            p.reps = int(reviews);
            p.lapses = int(i % 3);
        }
    }
    const apkg::WriteResult package = apkg::writePackage(set, notes);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!package.ok || !out.open(QIODevice::WriteOnly) || out.write(package.bytes) != package.bytes.size()) {
        std::fprintf(stderr, "progressgen: %s\n", package.ok ? "cannot write" : package.message.c_str());
        return 1;
    }
    return 0;
}
