// What a blind user of the editor hears beyond the controls' names: the card
// now shown after a step or jump, once; the statuses that matter and no noise;
// descriptions of their own; the pronunciation as IPA.
#include "EditorTestProgram.h"

#include "shared_ui/ScreenReader.h"

#include <QAccessible>

using platform::MsgAnswer;
using shared_ui::ScreenReaderTest::told;
using testutil::EditorTestProgram;

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void init() { shared_ui::ScreenReaderTest::reset(); }
    void cleanup() { shared_ui::ScreenReaderTest::reset(); }

    void cardToldOnceAfterStepOrJump_data();
    void cardToldOnceAfterStepOrJump();
    void statusesToldAndNoNoise();
    void stepFromALoadedSetToItsNewCard();
    void toldWhenTheWindowIsBack();
    void ownDescriptions();
    void noDescriptionRepeatsTheName();
    void pronunciationReadAsIpa();
};

namespace {

QStringList toldTexts()
{
    QStringList texts;
    for (const auto& t : told())
        texts << t.control + QStringLiteral(": ") + t.text;
    return texts;
}

} // namespace

void TestScreenReader::cardToldOnceAfterStepOrJump_data()
{
    // Each case starts on the empty slot after two typed cards (the position
    // line shows " 3 von  2"); the button cases use the keyboard: the button
    // takes the focus and Space presses it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Alt+Enter back") << "alt+enter" << "Vokabel 2 von 2";
    QTest::newRow("Shift+Enter on a new card") << "shift+enter" << "Vokabel 4 von 3, neu";
    QTest::newRow("jump to the first") << "An_den_Anfang_Taste" << "Vokabel 1 von 2";
    QTest::newRow("jump to the last") << "WeiterEnde" << "Vokabel 2 von 2";
    QTest::newRow("one back button") << "SuchTaste(0)" << "Vokabel 2 von 2";
    QTest::newRow("one on button") << "SuchTaste(1)" << "Vokabel 4 von 3, neu";
}

void TestScreenReader::cardToldOnceAfterStepOrJump()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);
    EditorTestProgram p;
    p.typeCard("dog", "Hund");
    p.typeCard("cat", "Katze");
    QCOMPARE(p.text("Bezeichnung2"), " 3 von  2");
    shared_ui::ScreenReaderTest::enable();
    if (action == "alt+enter") {
        p.key(Qt::Key_Return, Qt::AltModifier);
    } else if (action == "shift+enter") {
        p.key(Qt::Key_Return, Qt::ShiftModifier);
    } else {
        auto* button = p.get<QAbstractButton>(action);
        button->setFocus(Qt::TabFocusReason);
        p.key(Qt::Key_Space);
    }
    QCOMPARE(toldTexts(), QStringList{"Ansage: " + expected});
    // Typing on is not told: the field echoes it.
    p.type("x");
    QCOMPARE(told().size(), 1);
}

void TestScreenReader::statusesToldAndNoNoise()
{
    EditorTestProgram p;
    p.typeCard("dog", "Hund");
    p.typeCard("cat", "Katze");
    p.typeCard("cow", "Kuh");
    shared_ui::ScreenReaderTest::enable();

    // The prompt and hint of the next field, and typing, say what the field's name says already.
    p.type("e");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    QVERIFY2(told().isEmpty(), qPrintable(toldTexts().join('\n')));

    // Nothing to delete on the empty slot; a "Nein" deletes nothing: nothing told.
    p.click("An_den_Anfang_Taste");
    shared_ui::ScreenReaderTest::reset();
    shared_ui::ScreenReaderTest::enable();
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(told().isEmpty());
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(toldTexts(), QStringList{QString::fromUtf8("Ansage: Vokabel gelöscht. Vokabel 1 von 2")});

    shared_ui::ScreenReaderTest::reset();
    shared_ui::ScreenReaderTest::enable();
    p.click("Taste_Sprachen(0)");
    p.click("Schrift_setzen(1)");
    QCOMPARE(toldTexts(), (QStringList{"Ansage: Sprache bestimmt", QString::fromUtf8("Ansage: Schrifttyp geändert")}));

    shared_ui::ScreenReaderTest::reset();
    shared_ui::ScreenReaderTest::enable();
    p.click("Taste_Fakten");
    QCOMPARE(toldTexts(), QStringList{"Ansage: Fakten lernen"});

    shared_ui::ScreenReaderTest::reset();
    shared_ui::ScreenReaderTest::enable();
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    p.click("loescheVokabelsatz");
    QCOMPARE(toldTexts(), QStringList{"Ansage: Neue Vokabeln eingeben"});
}

void TestScreenReader::stepFromALoadedSetToItsNewCard()
{
    // A set with two cards, as the open command shows it: card 1, then on.
    EditorTestProgram p;
    p.state.set.cardCount = 2;
    p.state.set.cards.resize(4);
    p.state.set.cardOrder.resize(4, 0);
    cards::field(p.state.set.cards[1], cards::Field::ForeignWord) = u"house";
    cards::field(p.state.set.cards[2], cards::Field::ForeignWord) = u"to go";
    p.state.set.language = u"Englisch"; // chosen on the way: no news of its own
    shared_ui::ScreenReaderTest::enable();
    p.window->commands().openCommand([] {});
    QCOMPARE(toldTexts(), QStringList{"Ansage: Vokabel 1 von 2"}); // the opened set's first card, once
    QCOMPARE(p.text("SPRache_Feld"), "Englisch");
    const QString expected[] = {"Vokabel 2 von 3", "Vokabel 3 von 4, neu", "Vokabel 2 von 4"};
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    p.key(Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(told().size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(told().at(i + 1).text, expected[i]);
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  4"); // what the sighted user sees
}

void TestScreenReader::toldWhenTheWindowIsBack()
{
    // A command that ends under another window (a dialog just closing) tells
    // its status once the editor is active again: readers hear only the active window.
    EditorTestProgram p;
    p.typeCard("dog", "Hund");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    shared_ui::ScreenReaderTest::enable();
    p.window->commands().jumpToFirst();
    QVERIFY(told().isEmpty());
    p.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
    QTRY_COMPARE(toldTexts(), QStringList{"Ansage: Vokabel 1 von 1"});
    QTest::qWait(20);
    QCOMPARE(told().size(), 1);
}

void TestScreenReader::ownDescriptions()
{
    EditorTestProgram p;
    QSet<QString> seen;
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        names << QStringLiteral("Schrift_setzen(%1)").arg(i) << QString::fromUtf8("Schrift_Größe(%1)").arg(i);
    }
    names << "Text1" << "SPRache_Feld" << "Feld_Quelle" << "OPTionen_Anzege";
    for (const QString& name : names) {
        QWidget* w = p.window->controls().widget(name);
        const QString description = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        QVERIFY2(!description.isEmpty(), qPrintable(name));
        QVERIFY2(!seen.contains(description), qPrintable(name + ": " + description));
        seen.insert(description);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(p.get<QWidget>("Schrift_setzen", 1))->text(QAccessible::Description),
             "Schriften: Lautschrift und Times");
    QCOMPARE(QAccessible::queryAccessibleInterface(p.get<QWidget>("Text1"))->text(QAccessible::Description),
             "Titel der Vokabeldatei");
    // The tooltips stay as they were.
    QCOMPARE(p.get<QWidget>("Schrift_setzen", 3)->toolTip(), "Schriften: Lautschrift und Arial");
    QCOMPARE(p.get<QWidget>("Feld_Quelle")->toolTip(), "TITELFELD !");
}

void TestScreenReader::noDescriptionRepeatsTheName()
{
    EditorTestProgram p;
    for (const auto& [name, w] : p.window->controls()) {
        // Buttons: text fields named by their tooltip are described by it
        // unchanged, which readers see is the name.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || !qobject_cast<QAbstractButton*>(w))
            continue;
        const QString accName = a->text(QAccessible::Name).trimmed();
        const QString description = a->text(QAccessible::Description).trimmed();
        QVERIFY2(accName.isEmpty() || description.compare(accName, Qt::CaseInsensitive) != 0,
                 qPrintable(name + ": " + description));
    }
    QAccessibleInterface* open = QAccessible::queryAccessibleInterface(p.get<QWidget>(QString::fromUtf8("DateiÖffnen")));
    QCOMPARE(open->text(QAccessible::Name), QString::fromUtf8("Datei öffnen"));
    QCOMPARE(open->text(QAccessible::Description), QString());
    QCOMPARE(open->role(), QAccessible::Button);
    QCOMPARE(p.get<QWidget>(QString::fromUtf8("DateiÖffnen"))->toolTip(), QString::fromUtf8(" Datei öffnen "));
    // Pressed through the reader, it opens as a click does.
    QVERIFY(open->actionInterface());
    QVERIFY(open->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void TestScreenReader::pronunciationReadAsIpa()
{
    EditorTestProgram p;
    auto read = [&p](QAccessible::Text t) { return QAccessible::queryAccessibleInterface(p.field(1))->text(t); };
    QCOMPARE(read(QAccessible::Name), "Aussprache");
    p.type("house");
    p.key(Qt::Key_Return);
    p.type("ha7s");
    QCOMPARE(p.fieldText(1), "ha7s"); // the keys, drawn by the phonetic font
    QCOMPARE(read(QAccessible::Name), QString::fromUtf8("Aussprache: haʊs"));
    QCOMPARE(read(QAccessible::Description), QString::fromUtf8("haʊs"));
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(read(QAccessible::Name), "Aussprache"); // the new card has none
    p.key(Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(read(QAccessible::Name), QString::fromUtf8("Aussprache: haʊs")); // a card shown again
    QCOMPARE(p.get<QWidget>("VokabelInput(1)")->toolTip(), "Aussprache");
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
