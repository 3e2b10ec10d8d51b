// The text a screen reader is told for the faces in view, and that it is told
// once for all the changes one event makes.

#include "learners/FaceAnnouncement.h"

#include <QTest>

Q_DECLARE_METATYPE(learners::FaceInView)

using learners::FaceInView;

class TestAnnouncement : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the faces in view with the one sentence a screen reader should get. The rows
    // cover a plain German face, a phonetic, line breaks, an empty face, a face with only a
    // phonetic, and a covered face.
    void text_data()
    {
        QTest::addColumn<QList<FaceInView>>("faces");
        QTest::addColumn<QString>("told");
        QTest::newRow("German") << QList<FaceInView>{{"Deutsch", "Haus", "", "Das Haus steht hier."}}
                                << "Deutsch: Haus. Das Haus steht hier.";
        QTest::newRow("foreign with phonetic")
            << QList<FaceInView>{{"Fremdsprache", "house", "haUs", "It stands here"}}
            << "Fremdsprache: house, Lautschrift haws. It stands here."; // read as IPA, not as the font's keys
        QTest::newRow("line breaks read as blanks, own marks kept")
            << QList<FaceInView>{{"Deutsch", "Frage?", "", "eins\r\nzwei\n\ndrei!"}}
            << "Deutsch: Frage? eins zwei drei!";
        QTest::newRow("empty face") << QList<FaceInView>{{"Deutsch", "", "", ""}} << "Deutsch: leer.";
        // The colon of the phonetic is expected back as U+02D0, the length mark, so the raw
        // phonetic must not be read out as typed.
        QTest::newRow("only a phonetic") << QList<FaceInView>{{"Fremdsprache", "", "tri:", ""}}
                                         << "Fremdsprache: Lautschrift tri\u02D0.";
        // The fifth field set to true covers the first face, so only its language name and
        // "abgedeckt" are read. The uncovered face is still read in full.
        QTest::newRow("both faces, one covered")
            << QList<FaceInView>{{"Fremdsprache", "tree", "tri:", "The tree", true}, {"Deutsch", "Baum", "", "Der Baum"}}
            << "Fremdsprache abgedeckt. Deutsch: Baum. Der Baum.";
    }
    void text()
    {
        QFETCH(QList<FaceInView>, faces);
        QFETCH(QString, told);
        QCOMPARE(learners::announcement(faces), told);
    }

    void onceForAllChangesOfOneEvent()
    {
        QObject context;
        int told = 0;
        learners::FaceAnnouncer announcer(&context, [&] { ++told; });
        // Three changes in one event-loop turn must merge into a single deferred announcement.
        // None of them may tell anything at once.
        announcer.changed();
        announcer.changed();
        announcer.changed();
        QCOMPARE(told, 0);
        QVERIFY(announcer.isPending());
        // QTRY_COMPARE spins the event loop, which lets the deferred announcement run. Exactly one
        // call must come of the three changes.
        QTRY_COMPARE(told, 1);
        QVERIFY(!announcer.isPending());
        // Waiting longer shows that no second announcement is still queued from the earlier
        // changes.
        QTest::qWait(20);
        QCOMPARE(told, 1);
        // Once the first announcement has been delivered, a new change starts a fresh pending one.
        announcer.changed();
        QTRY_COMPARE(told, 2);
    }
};

QTEST_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
