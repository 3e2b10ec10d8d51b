// wortwerk speaks the field being typed, so a typo in a word is heard: the
// foreign fields in the set's language, the German ones in German, the
// pronunciation field as the foreign word it belongs to.

#include "EditorTestProgram.h"

#include "platform/Speech.h"

using platform::SpeechTest::spoken;
using testutil::EditorTestProgram;

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::SpeechTest::enable(); }
    void cleanup() { platform::SpeechTest::reset(); }

    void speaksTheTypedField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("facts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("foreign word") << 0 << false << "thought @en_GB";
        QTest::newRow("pronunciation: the word, not its keys") << 1 << false << "thought @en_GB";
        QTest::newRow("German word") << 2 << false << "der Gedanke @de_DE";
        QTest::newRow("foreign text") << 3 << false << "I thought so. @en_GB";
        QTest::newRow("German text") << 4 << false << "Das dachte ich. @de_DE";
        QTest::newRow("facts mode: German") << 0 << true << "thought @de_DE";
    }
    void speaksTheTypedField()
    {
        QFETCH(int, field);
        QFETCH(bool, facts);
        QFETCH(QString, expected);
        EditorTestProgram p;
        p.click("Taste_Sprachen(0)"); // Englisch
        if (facts)
            p.click("Taste_Fakten");
        const QStringList texts{"thought", "TOt", "der Gedanke", "I thought so.", "Das dachte ich."};
        for (int k = 0; k < 5; ++k) {
            p.field(k)->setFocus();
            p.type(texts[k]);
        }
        p.field(field)->setFocus();
        const bool unsaved = p.state.unsavedChanges;
        p.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(spoken().size(), 1);
        QCOMPARE(spoken()[0].text + " @" + spoken()[0].locale->name(), expected);
        // The key is no typing: the field keeps its text.
        QCOMPARE(p.fieldText(field), texts[field]);
        QCOMPARE(p.state.unsavedChanges, unsaved);
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
