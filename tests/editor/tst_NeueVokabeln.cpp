// The editor window as a user meets it: typing cards with the keyboard,
// language and character buttons, fonts, delete, leave, the close box, and
// pictures of the window.
#include "EditorTestProgram.h"

#include "platform/ImageButton.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>

using platform::MsgAnswer;
using testutil::EditorTestProgram;
using F = cards::Field;

// Qt Test runs each private slot as one test and calls each _data slot first to run its test once
// per row. Every test builds its own EditorTestProgram, so no test sees another's cards, message
// boxes or focus.
class TestNeueVokabeln : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void typingStory();
    void lineBreaksOnlyWithCtrl();
    void stepButtonsAndJumps();
    void languagesAndCharacters();
    void fontButtons();
    void headerBoxesAndFacts();
    void deleteWithYesAndNo();
    void leaveAndCloseBox();
    void deleteShownCardWithCtrlEntf();
    void undoWithCtrlZ_data();
    void undoWithCtrlZ();
    void picturesCarryTheirTooltips_data();
    void picturesCarryTheirTooltips();
    void everyControlHasAName();
    void renders();
};

void TestNeueVokabeln::startState()
{
    EditorTestProgram p;
    QCOMPARE(p.window->windowTitle(), "NEUE VOKABELN");
    // The position label counts the shown slot against the stored cards: slot 1 of 0 before
    // anything is stored.
    QCOMPARE(p.text("Bezeichnung2"), " 1 von  0");
    QCOMPARE(p.text("SPRLetter"), "Fremdspache");
    QCOMPARE(p.text("OPTionen_Anzege"), "LA");
    QCOMPARE(p.text("GewählteSchrift_Feld"), "Lautschrift / Arial");
    QCOMPARE(p.text("InfoFeld"), "Schrifttyp geändert");
    QCOMPARE(p.text("DATeiName_Feld"), "Lektion01");
    for (int k = 0; k < 5; ++k)
        QVERIFY(p.fieldText(k).isEmpty());
    QVERIFY(p.get<QWidget>("SichereDatei")->isHidden());
    // The 19 special-character buttons are visible but blank until a language is chosen, and the
    // nine SonderzeichenD buttons stay hidden.
    for (int j = 0; j < 19; ++j) {
        QVERIFY(!p.get<QPushButton>("Sonderzeichen", j)->isHidden());
        QVERIFY(p.get<QPushButton>("Sonderzeichen", j)->text().isEmpty());
    }
    for (int j = 0; j < 9; ++j)
        QVERIFY(p.get<QPushButton>("SonderzeichenD", j)->isHidden());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!p.get<QLabel>("ArrowRed", i)->isHidden());
    for (int k = 0; k < 5; ++k)
        QCOMPARE(p.get<QLabel>("Arrow", k)->isHidden(), k != 0);
    // Field 1 gets the phonetic family and field 0 Arial, as the "Lautschrift / Arial" text above
    // reports.
    QCOMPARE(platform::fontFamilyName(p.field(1)), "Lautschrift Tarmelos 2");
    QCOMPARE(platform::fontFamilyName(p.field(0)), "Arial");
    QCOMPARE(QApplication::focusWidget(), p.field(0)); // typing can start at once
}

void TestNeueVokabeln::typingStory()
{
    EditorTestProgram p;
    // Card 1: every field with Enter, then Shift+Enter.
    p.type("to go;on");
    p.key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.field(1));
    QCOMPARE(p.text("SPRLetter"), "Aussprache eingeben");
    QCOMPARE(p.text("InfoFeld"), "Aussprache eingeben");
    p.type("tu;go");
    p.key(Qt::Key_Return);
    p.type("gehen,\"los\"");
    p.key(Qt::Key_Return);
    p.type("I go");
    // Ctrl+Enter breaks the line inside the foreign text field, and the break is stored as "\r\n".
    p.key(Qt::Key_Return, Qt::ControlModifier);
    p.type("you go");
    p.key(Qt::Key_Return);
    p.type("ich gehe");
    p.key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.field(0)); // Enter in field 4 goes round
    // Shift+Enter from field 0 stores the card and moves to the next empty slot, slot 2 with one
    // card stored, and the save button appears.
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  1");
    QVERIFY(!p.get<QWidget>("SichereDatei")->isHidden());
    // Card 2: word, German word, Shift+Enter from the German field.
    p.type("dog");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Hund");
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    // Card 3 likewise.
    p.type("cat");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Katze");
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p.text("Bezeichnung2"), " 4 von  3");
    QCOMPARE(QApplication::focusWidget(), p.field(0));

    // stored(1, …) is the first typed card, so the three cards are read at indices 1 to 3.
    QCOMPARE(p.state.set.cardCount, 3);
    // A space is added after the semicolon in the foreign word, while the phonetic "tu;go" keeps
    // its text as typed.
    QCOMPARE(p.stored(1, F::ForeignWord), "to go; on");
    QCOMPARE(p.stored(1, F::Phonetic), "tu;go");
    // The straight quotes of "gehen,\"los\"" come back as U+201D, and a space follows the comma.
    QCOMPARE(p.stored(1, F::GermanWord), QString::fromUtf16(u"gehen, \u201Dlos\u201D"));
    QCOMPARE(p.stored(1, F::ForeignText), "I go\r\nyou go");
    QCOMPARE(p.stored(1, F::GermanText), "ich gehe");
    QCOMPARE(p.stored(2, F::ForeignWord), "dog");
    QCOMPARE(p.stored(2, F::GermanWord), "Hund");
    QCOMPARE(p.stored(3, F::GermanWord), "Katze");
    QVERIFY(p.state.unsavedChanges);
    for (int k = 0; k < 5; ++k)
        QVERIFY2(p.fieldText(k).isEmpty(), "Enter never enters text");

    // Alt+Enter goes back and shows the stored card.
    p.key(Qt::Key_Return, Qt::AltModifier);
    // Alt+Enter steps back from the empty slot 4 to card 3, and the prompt label goes blank.
    QCOMPARE(p.text("Bezeichnung2"), " 3 von  3");
    QCOMPARE(p.fieldText(2), "Katze");
    QCOMPARE(p.text("SPRLetter"), "");
}

void TestNeueVokabeln::lineBreaksOnlyWithCtrl()
{
    EditorTestProgram p;
    p.key(Qt::Key_Return); // to the pronunciation field
    p.type("ab");
    // Field 1 is single-line, so Ctrl+Enter neither adds a break nor steps on, and the focus stays
    // there.
    p.key(Qt::Key_Return, Qt::ControlModifier); // a one-line field takes no break
    QCOMPARE(p.fieldText(1), "ab");
    QCOMPARE(QApplication::focusWidget(), p.field(1));
    p.key(Qt::Key_Return);
    p.type("x");
    p.key(Qt::Key_Return, Qt::ControlModifier);
    p.type("y");
    // Read from the widget, the break is "\n", unlike the "\r\n" of the stored card in
    // typingStory.
    QCOMPARE(p.fieldText(2), "x\ny");
    // The highlight goes with any key and comes back with the next field.
    QCOMPARE(p.field(2)->palette().color(QPalette::Base), QColor(202, 225, 253));
    p.key(Qt::Key_Return);
    QCOMPARE(p.field(3)->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(!p.get<QLabel>("Arrow", 3)->isHidden());
    QVERIFY(p.get<QLabel>("Arrow", 2)->isHidden());
}

void TestNeueVokabeln::stepButtonsAndJumps()
{
    EditorTestProgram p;
    p.type("one");
    // SuchTaste(1) stores the typed word and steps on, so two clicks give slot 3 of 2 cards.
    p.click("SuchTaste(1)");
    p.type("two");
    p.click("SuchTaste(1)");
    QCOMPARE(p.text("Bezeichnung2"), " 3 von  2");
    p.click("An_den_Anfang_Taste");
    QCOMPARE(p.fieldText(0), "one");
    QCOMPARE(p.text("InfoFeld"), "Anfang der Vokabeln");
    // WeiterEnde lands on the last stored card, not on the empty slot after it. SuchTaste(0) then
    // steps back one card.
    p.click("WeiterEnde");
    QCOMPARE(p.fieldText(0), "two");
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  2");
    p.click("SuchTaste(0)");
    QCOMPARE(p.fieldText(0), "one");
    // Leeren_Taste empties the fields, and the info line asks for the foreign word again.
    p.click("Leeren_Taste");
    QVERIFY(p.fieldText(0).isEmpty());
    QCOMPARE(p.stored(1, F::ForeignWord), "one"); // clearing changes only the screen
    QCOMPARE(p.text("InfoFeld"), "Fremdsprache eingeben");
}

void TestNeueVokabeln::languagesAndCharacters()
{
    EditorTestProgram p;
    p.click("Taste_Sprachen(0)");
    // Seven captions split on spaces: buttons 0 to 6 take them in order and 7 to 18 are hidden.
    const QStringList english = QString::fromUtf16(u"— „ “ « » • £").split(' ');
    for (int j = 0; j < 19; ++j) {
        auto* b = p.get<QPushButton>("Sonderzeichen", j);
        QCOMPARE(b->isHidden(), j >= english.size());
        if (j < english.size())
            QCOMPARE(b->text(), english[j]);
    }
    QCOMPARE(p.text("SPRache_Feld"), "Englisch");
    QCOMPARE(p.text("InfoFeld"), "Sprache bestimmt");
    // Choosing a language hides red arrow 0.
    QVERIFY(p.get<QLabel>("ArrowRed", 0)->isHidden());

    // Button 8 twice: German characters on and off, English stays.
    p.click("Taste_Sprachen(8)");
    QVERIFY(!p.get<QPushButton>("SonderzeichenD", 6)->isHidden());
    QVERIFY(!p.get<QPushButton>("Sonderzeichen", 6)->isHidden());
    p.click("Taste_Sprachen(8)");
    QVERIFY(p.get<QPushButton>("SonderzeichenD", 6)->isHidden());
    p.click("Taste_Sprachen(8)");

    // Field 2 activated by Enter; a mouse click into field 3 does not change that.
    QCOMPARE(QApplication::focusWidget(), p.field(0)); // the flags leave the keyboard where it was
    // Two Enters make field 2 the field that takes inserted characters.
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Strae");
    auto* f2 = static_cast<QPlainTextEdit*>(p.field(2));
    QTextCursor c = f2->textCursor();
    // The caret is put at 4 and the mouse then goes to field 3. The character still lands in field
    // 2, after the "e", and the caret ends after it at 6.
    c.setPosition(4);
    f2->setTextCursor(c);
    // The click goes to field 3's focus proxy if it has one, else to its viewport, since a
    // QPlainTextEdit takes mouse input on its viewport.
    QTest::mouseClick(p.field(3)->focusProxy() ? p.field(3)->focusProxy() : static_cast<QPlainTextEdit*>(p.field(3))->viewport(),
                      Qt::LeftButton);
    p.click("SonderzeichenD(6)");
    QCOMPARE(p.fieldText(2), "Straeß");
    QCOMPARE(QApplication::focusWidget(), p.field(2));
    QCOMPARE(f2->textCursor().position(), 6);
    // The inserted character is also left on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), "ß");
    // Währungszeichen(1) appends to the same field 2.
    p.click("Währungszeichen(1)");
    QCOMPARE(p.fieldText(2), "Straeß€");

    // Language 1 fills 16 buttons, so button 15 carries the last caption and button 16 is hidden.
    p.click("Taste_Sprachen(1)");
    QCOMPARE(p.get<QPushButton>("Sonderzeichen", 15)->text(), QString::fromUtf16(u"“"));
    QVERIFY(p.get<QPushButton>("Sonderzeichen", 16)->isHidden());
}

void TestNeueVokabeln::fontButtons()
{
    EditorTestProgram p;
    // Schrift_Größe(3) followed by Schrift_setzen(3) puts all five fields in Times New Roman and
    // the option code to TT.
    p.click("Schrift_Größe(3)");
    p.click("Schrift_setzen(3)");
    for (int k = 0; k < 5; ++k)
        QCOMPARE(platform::fontFamilyName(p.field(k)), "Times New Roman");
    QCOMPARE(p.text("GewählteSchrift_Feld"), "Nur Times New Roman");
    QCOMPARE(p.text("OPTionen_Anzege"), "TT");
    // Schrift_setzen(1) gives only field 1 the phonetic family back, and field 3 keeps Times New
    // Roman.
    p.click("Schrift_setzen(1)");
    QCOMPARE(platform::fontFamilyName(p.field(1)), "Lautschrift Tarmelos 2");
    QCOMPARE(platform::fontFamilyName(p.field(3)), "Times New Roman");
    p.click("Schrift_setzen(2)");
    QCOMPARE(p.field(1)->font().pointSizeF(), 20.0);
    QCOMPARE(p.field(4)->font().pointSizeF(), 15.0);
    QCOMPARE(platform::fontFamilyName(p.field(1)), "Arial");
}

void TestNeueVokabeln::headerBoxesAndFacts()
{
    EditorTestProgram p;
    auto* title = p.get<QLineEdit>("Text1");
    // Clicking into the title box writes its info line before any key is pressed.
    QTest::mouseClick(title, Qt::LeftButton);
    QCOMPARE(p.text("InfoFeld"), "Titel eingegeben oder geändert");
    title->selectAll();
    QTest::keyClicks(title, "Tiere");
    QVERIFY(p.get<QLabel>("ArrowRed", 3)->isHidden());
    auto* name = p.get<QLineEdit>("DATeiName_Feld");
    name->selectAll();
    QTest::keyClicks(name, "Tiere01");
    // Typing in the file-name box updates state.currentFileName at once, yet unsavedChanges stays
    // false.
    QCOMPARE(p.state.currentFileName, "Tiere01");
    QVERIFY(!p.state.unsavedChanges); // header boxes change the header only at a save

    // Facts mode fixes and disables the language box, moves the keyboard to Schrift_setzen(2) and
    // hides red arrows 0 to 2.
    p.click("Taste_Fakten");
    QCOMPARE(p.text("OPTionen_Anzege"), "Daten oder Fakten lernen ausgewählt.");
    QCOMPARE(p.text("GewählteSchrift_Feld"), "Ohne Lautschrfit wählen!");
    QCOMPARE(p.text("SPRache_Feld"), "Fakten lernen");
    QVERIFY(!p.get<QLineEdit>("SPRache_Feld")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.get<QWidget>("Schrift_setzen(2)"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(p.get<QLabel>("ArrowRed", i)->isHidden());
}

void TestNeueVokabeln::deleteWithYesAndNo()
{
    EditorTestProgram p;
    p.type("dog");
    // "dog" is stored as card 1, while "cat" stays only in the fields.
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    p.type("cat");

    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    // Answering No keeps both the fields and the stored card.
    p.click("loescheVokabelsatz");
    QCOMPARE(p.fieldText(0), "cat");
    QCOMPARE(p.state.set.cardCount, 1);

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    p.click("loescheVokabelsatz");
    // shown() lists each box of this program in order, so index 1 is the question answered Yes.
    const auto shown = platform::MessageBoxTest::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, "Wirklich Löschen um neu zu beginnen?");
    QCOMPARE(shown[1].title, "LÖSCHEN DER VOKABELN");
    QCOMPARE(shown[1].buttons, platform::MsgButtons::YesNoCancel);
    QCOMPARE(shown[1].icon, platform::MsgIcon::Question);
    QVERIFY(p.fieldText(0).isEmpty());
    QCOMPARE(p.text("Bezeichnung2"), " 1 von  0");
    QCOMPARE(p.text("InfoFeld"), "Neue Vokabeln eingeben");
    // After Yes the whole set is gone and unsavedChanges is false, but the save button stays
    // shown.
    QVERIFY(!p.get<QWidget>("SichereDatei")->isHidden());
    QVERIFY(!p.state.unsavedChanges);
}

void TestNeueVokabeln::leaveAndCloseBox()
{
    {
        EditorTestProgram p; // nothing typed: no question
        // ended counts calls of the end-process handler set by EditorTestProgram. Nothing was
        // typed, so the program ends without a box.
        p.click("Verlassen_Taste");
        QCOMPARE(p.ended, 1);
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
        QVERIFY(p.window->close());
    }
    {
        // Text pasted with the mouse, no key pressed: the question still comes.
        EditorTestProgram p;
        // insertPlainText changes the field without a key event. The close box still asks, and No
        // makes close() return false.
        static_cast<QPlainTextEdit*>(p.field(3))->insertPlainText("eingefügt");
        platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
        QVERIFY(!p.window->close());
        QCOMPARE(platform::MessageBoxTest::shown().size(), 1);
    }
    // This third program lives until the end of the test, across the button and close-box checks
    // below.
    EditorTestProgram p;
    p.type("x");
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    p.click("Verlassen_Taste");
    QCOMPARE(p.ended, 0);
    const auto shown = platform::MessageBoxTest::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, "Wirklich beenden?");
    QCOMPARE(shown[0].text, "Das Programm wirklich verlassen? Es wurde an einer Datei gearbeitet, die nicht "
                            "gesichert worden ist.\n\r'Ja' zum Verlassen (ohne zu sichern), 'nein' um doch zu sichern.");
    QCOMPARE(shown[0].buttons, platform::MsgButtons::YesNo);
    QCOMPARE(shown[0].icon, platform::MsgIcon::Critical);
    QCOMPARE(shown[0].defaultButton, 2);
    // No leaves the program running and keeps the typed text.
    QCOMPARE(p.fieldText(0), "x");

    // The close box asks the same question; No keeps the window and its cards.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    QVERIFY(!p.window->close());
    QVERIFY(p.window->isVisible());
    QCOMPARE(p.fieldText(0), "x");
    QCOMPARE(platform::MessageBoxTest::shown().size(), 2);
    // Once Yes is queued, the same close() succeeds.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    QVERIFY(p.window->close());
}

void TestNeueVokabeln::deleteShownCardWithCtrlEntf()
{
    EditorTestProgram p;
    // Each typeCard stores one card, leaving the empty slot 4 shown.
    p.typeCard("dog", "Hund");
    p.typeCard("cat", "Katze");
    p.typeCard("cow", "Kuh");
    QCOMPARE(p.state.set.cardCount, 3);

    // The empty slot after the last card: nothing to delete, nothing asked.
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(platform::MessageBoxTest::shown().isEmpty());

    p.click("An_den_Anfang_Taste");
    // From card 1, Shift+Enter steps on to card 2, "cat".
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  3");
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    // No leaves card 2 shown and all three cards stored.
    const auto box = platform::MessageBoxTest::shown().last();
    QCOMPARE(box.text, QString::fromUtf8("Die angezeigte Vokabel löschen?"));
    QCOMPARE(box.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(box.defaultButton, 2);
    QCOMPARE(p.fieldText(0), "cat");
    QCOMPARE(p.state.set.cardCount, 3);

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    // Yes removes card 2, and "cow" moves up to index 2 and is shown in its place.
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  2"); // the position text follows
    QCOMPARE(p.fieldText(0), "cow");
    QCOMPARE(p.fieldText(2), "Kuh");
    QCOMPARE(p.stored(1, F::ForeignWord), "dog");
    QCOMPARE(p.stored(2, F::ForeignWord), "cow");
    QCOMPARE(p.text("InfoFeld"), QString::fromUtf8("Vokabel gelöscht"));
    QCOMPARE(QApplication::focusWidget(), p.field(0));

    // The last card goes: the one before it is shown.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    // With card 2 now the last card, deleting it shows card 1 and leaves the set marked unsaved.
    p.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(p.text("Bezeichnung2"), " 1 von  1");
    QCOMPARE(p.fieldText(0), "dog");
    QVERIFY(p.state.unsavedChanges);
}

void TestNeueVokabeln::undoWithCtrlZ_data()
{
    // Each row names the change made to field 2 after typing "Stra", with the field text expected
    // before and after it.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("special character") << "character" << "Stra" << QString::fromUtf8("Straß");
    QTest::newRow("fields cleared") << "clear" << "Stra" << "";
}

void TestNeueVokabeln::undoWithCtrlZ()
{
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);
    EditorTestProgram p;
    // The SonderzeichenD row must be shown so that SonderzeichenD(6) can be clicked in the
    // "character" row.
    p.click("Taste_Sprachen(8)"); // the German characters
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Stra");
    if (change == "character")
        p.click("SonderzeichenD(6)");
    else
        p.click("Leeren_Taste");
    QCOMPARE(p.fieldText(2), after);
    // Field 2 is focused explicitly so the Ctrl+Z sent by key() reaches that field in both rows.
    p.field(2)->setFocus();
    p.key(Qt::Key_Z, Qt::ControlModifier);
    // Both the inserted character and the clearing undo in one step, back to "Stra".
    QCOMPARE(p.fieldText(2), before);
}

void TestNeueVokabeln::picturesCarryTheirTooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::newRow("Image1") << "Image1" << "Umbruch im Textfeld";
    QTest::newRow("Image2") << "Image2" << "Ein Feld weiter mit Eingabe";
    QTest::newRow("Arrow(0)") << "Arrow(0)" << QString::fromUtf8("Hinweis auf aktive Fläche");
    // The RotLicht tips keep their leading and trailing spaces, and they are compared exactly.
    QTest::newRow("RotLicht(0)") << "RotLicht(0)" << QString(" Gelb: Fremdsprache / Grün: Deutsch ");
    QTest::newRow("RotLicht(1)") << "RotLicht(1)" << " Rot: Lautschrift / Doppelt: Textfeld der Sprache ";
}

void TestNeueVokabeln::picturesCarryTheirTooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    EditorTestProgram p;
    QWidget* picture = p.get<QWidget>(name);
    QCOMPARE(picture->toolTip(), tip);
    // The pointer resting on the picture shows it, as on any control.
    QHelpEvent hover(QEvent::ToolTip, picture->rect().center(), picture->mapToGlobal(picture->rect().center()));
    QApplication::sendEvent(picture, &hover);
    // QTRY_VERIFY keeps retrying until the tooltip appears or its timeout passes.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    // Hiding the tooltip keeps it from carrying over into the next row.
    QToolTip::hideText();
}

void TestNeueVokabeln::everyControlHasAName()
{
    EditorTestProgram p;
    // controls() is iterated as name and widget pairs, and the name is printed when a check fails.
    for (const auto& [name, w] : p.window->controls()) {
        if (qobject_cast<QLabel*>(w) && w->toolTip().isEmpty())
            continue; // labels read their text
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
    }
}

void TestNeueVokabeln::renders()
{
    EditorTestProgram p;
    // Each picture must come back non-empty. The steps build on each other: fresh, typing in
    // English, German characters added, then facts mode.
    QVERIFY(!testutil::renderToPng(p.window.get(), "wortwerk_fresh").isEmpty());
    p.click("Taste_Sprachen(0)");
    p.type("house");
    p.key(Qt::Key_Return);
    p.type("ha7s"); // haʊs in the phonetic font
    QVERIFY(!testutil::renderToPng(p.window.get(), "wortwerk_typing").isEmpty());
    p.click("Taste_Sprachen(8)");
    QVERIFY(!testutil::renderToPng(p.window.get(), "wortwerk_german").isEmpty());
    p.click("Taste_Fakten");
    QVERIFY(!testutil::renderToPng(p.window.get(), "wortwerk_facts").isEmpty());
}

// QTEST_MAIN supplies main, creating the application and running every slot. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNeueVokabeln)
#include "tst_NeueVokabeln.moc"
