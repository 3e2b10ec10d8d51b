// zweiblick speaks both faces in view, foreign first as they lie, each in its
// language; a covered face is not spoken, and a fact set speaks German twice.

#include "AlleFixture.h"

#include "common/SpokenText.h"

#include "platform/MessageBox.h"
#include "platform/Speech.h"

#include <QAction>
#include <QMenu>

using fixture::Program;
using platform::SpeechTest::spoken;

using testutil::allSaid;

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row: the speech and message-box test modes catch what would be spoken
    // or shown, so nothing reaches the system.
    void init()
    {
        platform::SpeechTest::enable();
        platform::MessageBoxTest::enable();
    }
    // Runs after each row and clears both test modes, so text spoken in one row does not appear in
    // the next row's allSaid().
    void cleanup()
    {
        platform::SpeechTest::reset();
        platform::MessageBoxTest::reset();
    }

    void speaksTheFacesInView_data()
    {
        // Index 1 is the command that covers the left (foreign) face and 0 the one that covers the
        // right (German) face, as the "left covered" and "right covered" rows show.
        QTest::addColumn<int>("cover"); // -1 none, else the cover command's index
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // Each expected entry is word, text and the text's second line joined with ". ", followed
        // by "@" and the language the face is spoken in.
        const QString foreign = "word 1. text 1. line two @en_GB";
        const QString german = "Wort 1. Text 1. zweite Zeile @de_DE";
        QTest::newRow("both faces") << -1 << "Lektion.vkd" << QStringList{foreign, german};
        QTest::newRow("left covered") << 1 << "Lektion.vkd" << QStringList{german};
        QTest::newRow("right covered") << 0 << "Lektion.vkd" << QStringList{foreign};
        // The .fak extension marks a fact set: its left face is spoken with de_DE as well, so
        // German comes twice.
        QTest::newRow("fact set") << -1 << "Geschichte.fak"
                                  << QStringList{"word 1. text 1. line two @de_DE", german};
    }
    void speaksTheFacesInView()
    {
        QFETCH(int, cover);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        Program p;
        // The path is set before start so the set takes its file name, and with it its kind, from
        // this path.
        p.state.selectedPath = "/karten/" + file;
        p.start(fixture::makeSet(1));
        // F1 draws the next card, so a card is in view before anything is spoken.
        QTest::keyClick(p.window.get(), Qt::Key_F1);
        // A cover is put on only after the card is shown, so the covered face is hidden while the
        // speak command runs.
        if (cover >= 0)
            p.window->coverCommand(cover);
        // The speak entry must sit in the Lernen menu, and its shortcut Ctrl+Shift+V is what is
        // pressed next.
        auto* speak = p.window->findChild<QAction*>("mnu_Vorlesen");
        QVERIFY(p.window->findChild<QMenu*>("mnu_Lernen")->actions().contains(speak));
        QTest::keyClick(p.window.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        // Order matters: the foreign face comes before the German one, and a covered face is
        // missing from the list.
        QCOMPARE(allSaid(), expected);
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
