// The one announcer: what commands say is gathered into a burst and told
// once, when the outermost command ends or, outside any command, once the
// event is done.

#include "shared_ui/Announcer.h"

#include <QTest>

using shared_ui::Announcer;

namespace {

// Records each telling as its status and whether the view was told.
struct Record {
    QStringList told;
    std::unique_ptr<Announcer> announcer;

    explicit Record(Announcer::Statuses statuses, QObject* context = nullptr)
    {
        announcer = std::make_unique<Announcer>(
            context,
            [this] {
                const QString status = announcer->takeStatus();
                told << status + (announcer->takeViewChanged() ? QStringLiteral("|Karte") : QString());
            },
            statuses);
    }
};

} // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT

private slots:
    // Commands calling each other: one telling, when the outermost ends; a
    // status of its own only from the outermost; the view only where the
    // outermost asks for it.
    void burstsNest()
    {
        Record r(Announcer::Statuses::Last);
        {
            const Announcer::Burst open(*r.announcer, true);
            {
                const Announcer::Burst step(*r.announcer, true);
                r.announcer->ownStatus("Sprache gewählt"); // not the user's own command
                r.announcer->changed();
            }
            QVERIFY(r.told.isEmpty());
            r.announcer->status("Geöffnet");
        }
        {
            const Announcer::Burst save(*r.announcer, false);
            r.announcer->changed();
            r.announcer->status("Gespeichert");
            r.announcer->status("Nicht gespeichert."); // the last one counts
        }
        {
            const Announcer::Burst language(*r.announcer, false);
            r.announcer->ownStatus("Sprache gewählt");
        }
        QCOMPARE(r.told, (QStringList{"Geöffnet|Karte", "Nicht gespeichert.", "Sprache gewählt"}));
    }

    // Outside any burst: told once the event is done, every status in order;
    // without a context nothing is told.
    void restOfTheEvent()
    {
        QObject context;
        Record r(Announcer::Statuses::Joined, &context);
        r.announcer->status("Entfernt. Noch 3.");
        r.announcer->status("Alle Karten wieder dabei. Noch 5.");
        r.announcer->changed();
        QVERIFY(r.told.isEmpty());
        QVERIFY(r.announcer->isPending());
        QTRY_COMPARE(r.told, (QStringList{"Entfernt. Noch 3. Alle Karten wieder dabei. Noch 5.|Karte"}));

        Record silent(Announcer::Statuses::Joined);
        silent.announcer->status("verloren");
        QTest::qWait(20);
        QVERIFY(silent.told.isEmpty());
        {
            const Announcer::Burst next(*silent.announcer, true);
        }
        QCOMPARE(silent.told, QStringList{""}); // what was said before the burst is not in it
    }
};

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
