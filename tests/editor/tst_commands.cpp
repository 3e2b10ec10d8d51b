// The editor's commands against a recording view: card entry, stepping,
// clean-up, header boxes, facts mode, languages, fonts, start, delete, leave.
#include "RecordingView.h"
#include "editor/EditorCommands.h"
#include "editor/TextCleanup.h"
#include "platform/System.h"

#include <QtTest>

using editor::EditorCommands;
using editor::HeaderBox;
using platform::MsgAnswer;

namespace {

// Bundles one editor under test: the state, a view that records what the commands show, and the
// commands wired to both. Each test builds its own Program, so no state carries over between
// tests.
struct Program {
    editor::EditorState state;
    testutil::RecordingView view;
    // Members are constructed in declaration order, so state and view already exist when commands
    // receives references to them. Moving this member above either of them would hand it
    // unconstructed objects.
    EditorCommands commands{state, view};
    // Counts calls of the end-process handler, so the leave tests can check for 0 or 1 without
    // ending the test binary.
    int ended = 0;
    Program()
    {
        // The handler captures this, which is why the destructor must remove it. When a second
        // Program is built while another one lives, as in headerBoxes, the newer handler replaces
        // the older one.
        platform::setEndProcessHandler([this] { ++ended; });
        // windowLoad puts view and state into the start state that startState checks field by
        // field.
        commands.windowLoad();
    }
    // Installing an empty handler means a later end request cannot call into a destroyed Program,
    // for example after the inner Program in the leave test goes out of scope.
    ~Program() { platform::setEndProcessHandler({}); }

    // Writes the five field texts straight into the view, as typing would leave them. The last two
    // default to empty, so a three-argument call also clears both text fields.
    void type(const QString& f0, const QString& f1, const QString& f2, const QString& f3 = {},
              const QString& f4 = {})
    {
        view.fields[0] = f0;
        view.fields[1] = f1;
        view.fields[2] = f2;
        view.fields[3] = f3;
        view.fields[4] = f4;
    }
    // Reads one field of a stored card and converts it from UTF-16 to QString. at() throws
    // std::out_of_range if card lies beyond the arrays, so a test that asks past the set fails
    // loudly.
    QString stored(int card, cards::Field f) const
    {
        return QString::fromStdU16String(cards::field(state.set.cards.at(std::size_t(card)), f));
    }
    // A loaded set of n cards "Wort i", as a load leaves the arrays (0..n).
    void load(int n)
    {
        // The count is cast to int16_t, so n must stay within 0..32767; sixteenBitLimits loads
        // exactly 32767.
        state.set.resize(std::int16_t(n));
        // Only the German word is filled, from index 1 upward; index 0 stays empty. That word is
        // what field 2 shows, which is why the tests read "Wort i" from fields[2].
        for (int i = 1; i <= n; ++i)
            state.set.cards[std::size_t(i)].germanWord = QStringLiteral("Wort %1").arg(i).toStdU16String();
    }
};

} // namespace

// Each private slot is one test run by QTEST_MAIN. A slot ending in _data supplies the rows that
// the slot of the same name reads with QFETCH.
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void textCleanup_data();
    void textCleanup();
    void cleanupOfLongTexts();
    void positionText_data();
    void positionText();
    void startState();
    void enterWalksTheFields();
    void forwardStepStoresCleanedTexts();
    void backStepStoresAsTyped();
    void stepBackOnCardOneStays();
    void fiveCardStory();
    void jumpsOnFreshEditor();
    void clearFields();
    void headerBoxes();
    void factsMode();
    void languages();
    void everyLanguage_data();
    void everyLanguage();
    void germanButtonTwice();
    void insertCharacter();
    void languageByName();
    void fontModes();
    void fontSizesStay();
    void fontFailureFallsBackToArial();
    void deleteSet();
    void leave();
    void webPage();
    void sixteenBitLimits();
};

// In the row "end fixed once", "a;b;c;d" gains blanks after its first two semicolons and becomes
// "a; b; c;d"; the third semicolon stays without one. A mark at the very first or very last
// position is left as it is. A comma before "\r\n" still receives its blank, so the line break
// survives.
void TestCommands::textCleanup_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("semicolon") << "a;b" << "a; b";
    QTest::newRow("comma and semicolon") << "a,b;c" << "a, b; c";
    QTest::newRow("end fixed once") << "a;b;c;d" << "a; b; c;d";
    QTest::newRow("first and last not examined") << ";a;" << ";a;";
    QTest::newRow("blank already there") << "a; b, c" << "a; b, c";
    QTest::newRow("quotes") << "\"Haus\";x" << QString::fromUtf16(u"\u201DHaus\u201D; x");
    QTest::newRow("line break kept") << "a,\r\nb" << "a, \r\nb";
}

// Quotes are replaced before blanks are added, in the same order as the forward step applies them.
// Both straight quotes of "Haus" become U+201D.
void TestCommands::textCleanup()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QString text = before;
    editor::ReplaceQuotes(text);
    editor::SpaceAfterPunctuation(text);
    QCOMPARE(text, after);
}

// Worked example: 40000 'x' with ';' at 35000 and ',' at 39000. The first insertion shifts the
// comma to 39001, and the second adds one more character, so the size is 40002 and both marks are
// followed by "␣x".
void TestCommands::cleanupOfLongTexts()
{
    // Past the 16-bit positions of the original: every mark still gets its blank.
    QString text = QString(40000, u'x');
    text[35000] = u';';
    text[39000] = u',';
    editor::SpaceAfterPunctuation(text);
    QCOMPARE(text.size(), 40002);
    QCOMPARE(text.mid(35000, 3), QStringLiteral("; x"));
    QCOMPARE(text.mid(39001, 3), QStringLiteral(", x"));
}

// The rows show the format: each number gets a sign slot, blank when zero or more and '-' when
// negative, then "von" and the count with its own sign slot. So (3, 12) gives " 3 von  12" and
// (-1, 5) gives "-1 von  5".
void TestCommands::positionText_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 1 << 0 << " 1 von  0";
    QTest::newRow("3 of 12") << 3 << 12 << " 3 von  12";
    QTest::newRow("position 0") << 0 << 12 << " 0 von  12";
    QTest::newRow("negative") << -1 << 5 << "-1 von  5";
}

void TestCommands::positionText()
{
    QFETCH(int, card);
    QFETCH(int, count);
    QFETCH(QString, text);
    // Both values are cast to int16_t, the range the position display works in.
    QCOMPARE(editor::PositionText(std::int16_t(card), std::int16_t(count)), text);
}

// After windowLoad the set counts 0 cards but its arrays hold two entries, index 0 and the card
// being typed at 1. Centring and bordering each happen exactly once.
void TestCommands::startState()
{
    Program p;
    QCOMPARE(p.view.caption, "NEUE VOKABELN");
    QCOMPARE(p.view.position, " 1 von  0");
    QCOMPARE(p.view.prompt, "Fremdspache");
    QCOMPARE(p.view.boxes[HeaderBox::FontCode], "LA");
    QCOMPARE(p.view.boxes[HeaderBox::FileName], "Lektion01");
    QCOMPARE(p.view.chosenFont, "Lautschrift / Arial");
    QCOMPARE(p.view.info, "Schrifttyp geändert");
    QCOMPARE(p.view.leftLight, editor::LightYellow);
    QCOMPARE(p.view.rightLight, editor::LightOff);
    for (int k = 0; k < 5; ++k) {
        QVERIFY(p.view.fields[k].isEmpty());
        QCOMPARE(p.view.white[k], k == 0);
        QCOMPARE(p.view.fonts[k], k == 1 ? QStringLiteral("Lautschrift Tarmelos 2") : QStringLiteral("Arial"));
    }
    QVERIFY(!p.view.saveShown);
    for (bool shown : p.view.redArrow)
        QVERIFY(shown); // the font code box shows "LA" already: no change, the arrow stays
    QCOMPARE(p.state.currentFileName, "Lektion01");
    QCOMPARE(p.state.set.cardCount, 0);
    QCOMPARE(p.state.set.cards.size(), std::size_t(2));
    QVERIFY(!p.state.unsavedChanges);
    QCOMPARE(p.view.centred, 1);
    QCOMPARE(p.view.bordered, 1);
}

// Return moves from field 0 to field 1, shows the pronunciation prompt, turns the right light red,
// moves focus, highlight and arrow, and marks the set as changed.
void TestCommands::enterWalksTheFields()
{
    Program p;
    QCOMPARE(p.commands.fieldKey(0, Qt::Key_Return, Qt::NoModifier), editor::KeyOutcome::Handled);
    QCOMPARE(p.view.prompt, "Aussprache eingeben");
    QCOMPARE(p.view.leftLight, editor::LightYellow);
    QCOMPARE(p.view.rightLight, editor::LightRed);
    QCOMPARE(p.view.info, "Aussprache eingeben");
    QCOMPARE(p.view.focused, 1);
    QVERIFY(p.view.white[1] && !p.view.white[0] && p.view.arrow[1] && !p.view.arrow[0]);
    QCOMPARE(p.state.currentField, 1);
    QVERIFY(p.state.unsavedChanges);

    // The keypad Enter works like Return; from the last field, 4, it wraps round to field 0.
    p.commands.fieldKey(4, Qt::Key_Enter, Qt::NoModifier);
    QCOMPARE(p.state.currentField, 0);
    QCOMPARE(p.view.prompt, "Vokabel eingeben");

    // Any other key takes the highlight away and is typed by the field.
    QCOMPARE(p.commands.fieldKey(0, Qt::Key_A, Qt::NoModifier), editor::KeyOutcome::PassOn);
    QVERIFY(!p.view.white[0]);
    // Ctrl+Return in a text field yields a line break only. currentField stays 0 because the key
    // came in for field 3 while the state's field was not moved.
    QCOMPARE(p.commands.fieldKey(3, Qt::Key_Return, Qt::ControlModifier), editor::KeyOutcome::LineBreak);
    QCOMPARE(p.state.currentField, 0);
}

// Shift+Return is the forward step. It stores card 1 with quotes replaced and blanks added; the
// pronunciation field gets only the quote replacement. The count becomes 1 and the editor stands
// on position 2, with empty fields and the save button shown.
void TestCommands::forwardStepStoresCleanedTexts()
{
    Program p;
    p.type("to go,on", "tu;,", "\"gehen\";weiter,los", "a;b", "x,y");
    p.commands.fieldKey(2, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p.stored(1, cards::Field::ForeignWord), "to go, on");
    QCOMPARE(p.stored(1, cards::Field::Phonetic), "tu;,"); // quotes only
    QCOMPARE(p.stored(1, cards::Field::GermanWord), QString::fromUtf16(u"\u201Dgehen\u201D; weiter, los"));
    QCOMPARE(p.stored(1, cards::Field::ForeignText), "a; b");
    QCOMPARE(p.stored(1, cards::Field::GermanText), "x, y");
    QCOMPARE(p.view.position, " 2 von  1");
    QCOMPARE(p.view.info, "Fremdsprache eingeben");
    QCOMPARE(p.view.focused, 0);
    QVERIFY(p.view.white[0] && p.view.arrow[0]);
    QVERIFY(p.view.saveShown);
    for (const QString& f : p.view.fields)
        QVERIFY(f.isEmpty());
}

// Alt+Return is the back step. It stores card 2 exactly as typed, without any clean-up, moves to
// card 1 and clears the prompt.
void TestCommands::backStepStoresAsTyped()
{
    Program p;
    p.commands.stepForwardButton();
    p.type("a;b", "", "\"x\",y");
    p.commands.fieldKey(0, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(p.stored(2, cards::Field::ForeignWord), "a;b");
    QCOMPARE(p.stored(2, cards::Field::GermanWord), "\"x\",y");
    QCOMPARE(p.state.currentCard, 1);
    QCOMPARE(p.view.prompt, "");
}

// On card 1 the back step still stores the typed card and shows it again from the set. The count
// stays 0 because no forward step happened; only the changed flag is set.
void TestCommands::stepBackOnCardOneStays()
{
    Program p;
    p.type("dog", "", "Hund");
    p.commands.stepBackButton();
    QCOMPARE(p.state.currentCard, 1);
    QCOMPARE(p.stored(1, cards::Field::GermanWord), "Hund");
    QCOMPARE(p.view.fields[2], "Hund");
    QCOMPARE(p.view.prompt, "");
    QCOMPARE(p.view.position, " 1 von  0");
    QVERIFY(p.state.unsavedChanges);
}

// Five cards are loaded and the editor stands on card 3 shown by LoadCard. It steps back to 2 and
// forward to 3 and 4. The step onto card 5 shows it with a count of 6, and the arrays then hold 8
// entries, indices 0 to 7.
void TestCommands::fiveCardStory()
{
    Program p;
    p.load(5);
    p.state.currentCard = 3;
    p.commands.LoadCard();
    p.commands.stepBackButton();
    QCOMPARE(p.state.currentCard, 2);
    p.commands.stepForwardButton();
    QCOMPARE(p.view.position, " 3 von  5");
    p.commands.stepForwardButton();
    QCOMPARE(p.view.position, " 4 von  5");
    p.commands.stepForwardButton();
    QCOMPARE(p.view.position, " 5 von  6");
    QCOMPARE(p.view.fields[2], "Wort 5");
    QCOMPARE(p.state.set.cardOrder.at(5), 5);
    QCOMPARE(p.state.set.cards.size(), std::size_t(8)); // 0..CardCount+1
}

// With a count of 0, jumping to the last card lands on position 0, shows its empty fields and
// drops the typed text. This also clears the changed flag. Jumping to the first card goes back to
// position 1.
void TestCommands::jumpsOnFreshEditor()
{
    Program p;
    p.type("typed", "", "");
    p.commands.jumpToLast();
    QCOMPARE(p.state.currentCard, 0);
    QCOMPARE(p.view.position, " 0 von  0");
    QCOMPARE(p.view.info, "Ans Ende der Vokabeln");
    QVERIFY(p.view.fields[0].isEmpty()); // the scratch position, not what was typed
    QVERIFY(!p.state.unsavedChanges);
    p.commands.jumpToFirst();
    QCOMPARE(p.view.position, " 1 von  0");
    QCOMPARE(p.view.info, "Anfang der Vokabeln");
    QCOMPARE(p.view.prompt, "Fremdspache"); // untouched by jumps
}

// NextField(1) moves the input on to field 2. clearFields empties all five shown fields and
// returns to field 0 without writing anything into card 1.
void TestCommands::clearFields()
{
    Program p;
    p.type("a", "b", "c", "d", "e");
    p.commands.NextField(1);
    p.commands.clearFields();
    for (const QString& f : p.view.fields)
        QVERIFY(f.isEmpty());
    QCOMPARE(p.state.currentField, 0);
    QCOMPARE(p.view.info, "Fremdsprache eingeben");
    QVERIFY(p.state.set.cards[1] == cards::Card{}); // nothing stored
}

// Changing the file name box sets the state's file name. For title, language and source, the red
// arrow at index 3, 2 and 1 is visible before the change and hidden after it, and a click into the
// box shows that box's info text.
void TestCommands::headerBoxes()
{
    Program p;
    p.commands.boxChanged(HeaderBox::FileName, "Tiere");
    QCOMPARE(p.state.currentFileName, "Tiere");
    const struct {
        HeaderBox box;
        int arrow;
        const char* info;
    } rows[] = {{HeaderBox::Title, 3, "Titel eingegeben oder geändert"},
                {HeaderBox::Language, 2, "Sprachenfeld geändert"},
                {HeaderBox::Source, 1, "Datenquelle ergänzt"}};
    for (const auto& row : rows) {
        QVERIFY(p.view.redArrow[row.arrow]);
        p.commands.boxChanged(row.box, "x");
        QVERIFY(!p.view.redArrow[row.arrow]);
        p.commands.boxClicked(row.box);
        QCOMPARE(p.view.info, QString::fromUtf8(row.info));
    }
    p.commands.boxClicked(HeaderBox::FileName);
    QCOMPARE(p.view.info, "Lektion geändert");

    // A fresh Program, so the arrows hidden on p above do not affect what q shows.
    Program q; // typing in the font code box hides the source box's arrow
    q.commands.boxChanged(HeaderBox::FontCode, "L");
    QVERIFY(!q.view.redArrow[1]);
    QVERIFY(q.view.redArrow[2] && q.view.redArrow[3]);
}

// Facts mode sets the file kind and info text, writes a notice into the font code box, focuses
// font button 2 and disables the language box. Arrows 0 to 2 are hidden and arrow 3 stays; the
// set's font code is not touched.
void TestCommands::factsMode()
{
    Program p;
    p.commands.factsMode();
    QCOMPARE(p.state.fileKind, editor::FileKind::Facts);
    QCOMPARE(p.state.infoText, "Fakten lernen");
    QCOMPARE(p.view.info, "Fakten lernen");
    QCOMPARE(p.view.boxes[HeaderBox::FontCode], "Daten oder Fakten lernen ausgewählt.");
    QCOMPARE(p.view.chosenFont, "Ohne Lautschrfit wählen!");
    QCOMPARE(p.view.fontButtonFocused, 2);
    QCOMPARE(p.view.boxes[HeaderBox::Language], "Fakten lernen");
    QCOMPARE(p.view.boxEnabled[HeaderBox::Language], false);
    QVERIFY(!p.view.redArrow[0] && !p.view.redArrow[1] && !p.view.redArrow[2]);
    QVERIFY(p.view.redArrow[3]);
    QCOMPARE(QString::fromStdU16String(p.state.set.fontCode), "LA"); // fonts untouched

    p.commands.chooseLanguage(0); // a language enables the box again
    QCOMPARE(p.view.boxEnabled[HeaderBox::Language], true);
    QCOMPARE(p.state.fileKind, editor::FileKind::Language);
}

// Language button 0 shows its seven special characters in button order, names the language in the
// box and in the set, and hides arrow 0. The phonetic font of field 1 stays as it was.
void TestCommands::languages()
{
    Program p;
    p.commands.chooseLanguage(0);
    QCOMPARE(p.view.shownSpecials(), QString::fromUtf16(u"— „ “ « » • £").split(' '));
    QCOMPARE(p.view.boxes[HeaderBox::Language], "Englisch");
    QCOMPARE(QString::fromStdU16String(p.state.set.language), "Englisch");
    QCOMPARE(p.view.info, "Sprache bestimmt");
    QVERIFY(!p.view.redArrow[0]);
    QCOMPARE(p.view.fonts[1], "Lautschrift Tarmelos 2");

    p.commands.chooseLanguage(1);
    // French uses sixteen buttons, indices 0 to 15; buttons 16 to 18, which the French set does
    // not use, stay hidden.
    QCOMPARE(p.view.shownSpecials().join(QString()),
             QString::fromUtf16(u"çÇëË«»ïÏ•œŒæÆ—„“"));
    QVERIFY(!p.view.specialShown[16] && !p.view.specialShown[17] && !p.view.specialShown[18]);
}

// One row per language button 0 to 7: the name written to the language box and the special
// characters shown, joined in button order.
void TestCommands::everyLanguage_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("chars");
    QTest::newRow("0") << 0 << "Englisch" << QString::fromUtf16(u"—„“«»•£");
    QTest::newRow("1") << 1 << "Französisch" << QString::fromUtf16(u"çÇëË«»ïÏ•œŒæÆ—„“");
    QTest::newRow("2") << 2 << "Spanisch" << QString::fromUtf16(u"Ññ—¡¿„“«»•ªº");
    QTest::newRow("3") << 3 << "Italienisch" << QString::fromUtf16(u"—„“«»•");
    QTest::newRow("4") << 4 << "Portugisisch" << QString::fromUtf16(u"Ãã«»Õõ—çÇ„“•");
    QTest::newRow("5") << 5 << "Schwedisch" << QString::fromUtf16(u"Øø«»Åå—„“•");
    QTest::newRow("6") << 6 << "Niederländisch" << QString::fromUtf16(u"ëË«»•—ïÏ„“");
    QTest::newRow("7") << 7 << "Dänisch" << QString::fromUtf16(u"Øø«»Åå—æÆ„“•");
}

void TestCommands::everyLanguage()
{
    QFETCH(int, button);
    QFETCH(QString, language);
    QFETCH(QString, chars);
    Program p;
    p.commands.chooseLanguage(1); // the longest set first: the next one hides what it does not use
    p.commands.chooseLanguage(button);
    QCOMPARE(p.view.shownSpecials().join(QString()), chars);
    QCOMPARE(p.view.boxes[HeaderBox::Language], language);
    QCOMPARE(p.state.fileKind, editor::FileKind::Language);
}

// Button 8 toggles the German buttons and leaves any language's special characters in place. The
// first press shows German buttons only, because no language has been chosen yet.
void TestCommands::germanButtonTwice()
{
    Program p;
    p.commands.chooseLanguage(8); // no language yet: German buttons only
    QVERIFY(p.view.shownSpecials().isEmpty());
    QVERIFY(p.view.german[0] && p.view.german[8]);
    QCOMPARE(p.view.boxes[HeaderBox::Language], ""); // the (empty) language of the set

    p.commands.chooseLanguage(3);
    p.commands.chooseLanguage(8);
    // After Italian, the next press hides the German buttons and the one after shows them again.
    // Italian's six characters and the set's language stay throughout.
    QVERIFY(!p.view.german[0] && !p.view.german[8]);
    QCOMPARE(p.view.shownSpecials().size(), 6); // Italian stays
    p.commands.chooseLanguage(8);
    QVERIFY(p.view.german[0]);
    QCOMPARE(p.view.shownSpecials().size(), 6);
    QCOMPARE(QString::fromStdU16String(p.state.set.language), "Italienisch");
}

// InsertCharacter writes at the end of the field the state says is active, field 2, and not the
// focused one. It focuses that field again with the caret at the end and puts the character on the
// clipboard. It neither marks the set as changed nor stores anything.
void TestCommands::insertCharacter()
{
    Program p;
    p.commands.NextField(1); // field 2 activated
    p.view.fields[2] = "Stra e";
    p.view.focused = 3; // a mouse click into field 3 does not change the field written to
    p.commands.InsertCharacter("ß");
    QCOMPARE(p.view.fields[2], "Stra eß");
    QCOMPARE(p.view.focused, 2);
    QVERIFY(p.view.caretAtEnd);
    QCOMPARE(platform::clipboardText(), "ß");
    QVERIFY(!p.state.unsavedChanges);
    QVERIFY(p.state.set.cards[1].germanWord.empty()); // reaches the set with the next step

    // An empty character leaves the field as it is but still empties the clipboard.
    p.commands.InsertCharacter(QString()); // a button without a character
    QCOMPARE(p.view.fields[2], "Stra eß");
    QCOMPARE(platform::clipboardText(), "");
}

// Only the exact name selects a language: a trailing blank or a lower-case first letter leaves
// Italian in the box and its six characters shown.
void TestCommands::languageByName()
{
    Program p;
    p.commands.SelectLanguageByName("Italienisch");
    QCOMPARE(p.view.shownSpecials().size(), 6);
    QCOMPARE(p.view.boxes[HeaderBox::Language], "Italienisch");
    p.commands.SelectLanguageByName("Englisch ");
    p.commands.SelectLanguageByName("englisch");
    QCOMPARE(p.view.boxes[HeaderBox::Language], "Italienisch");
    QCOMPARE(p.view.shownSpecials().size(), 6);
}

// Mode 3 gives all five fields one family and writes the code "TT" to the box and the set. The
// box's text changed, so arrow 1 disappears. Mode 1 then puts the phonetic font back on field 1
// and leaves the other fields as they were.
void TestCommands::fontModes()
{
    Program p;
    p.commands.chooseFontMode(3);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(p.view.fonts[k], "Times New Roman");
    QCOMPARE(p.view.chosenFont, "Nur Times New Roman");
    QCOMPARE(p.view.boxes[HeaderBox::FontCode], "TT");
    QCOMPARE(QString::fromStdU16String(p.state.set.fontCode), "TT");
    QCOMPARE(p.view.info, "Schrifttyp geändert");
    QVERIFY(!p.view.redArrow[1]); // the box's text changed

    p.commands.chooseFontMode(1);
    QCOMPARE(p.view.fonts[1], "Lautschrift Tarmelos 2");
    QCOMPARE(p.view.fonts[0], "Times New Roman");
    QCOMPARE(p.view.chosenFont, "Lautschrift / Times");

    // A code of none of the four keeps the fonts and applies them again.
    p.state.set.fontCode = u"alt";
    p.view.fonts[0].clear();
    // With the unknown code "alt" the state's fonts stay as they were, and ApplyFonts writes them
    // to the view again; that restores the cleared field 0.
    p.commands.ApplyFonts();
    QCOMPARE(p.view.fonts[0], "Times New Roman");
    QCOMPARE(p.state.phoneticFont, "Lautschrift Tarmelos 2");
}

// Size choice 3 gives field 1 the size 20 and the other four fields 15. A later mode change alters
// only the families, not these sizes.
void TestCommands::fontSizesStay()
{
    Program p;
    p.commands.chooseFontSize(3);
    p.commands.chooseFontMode(2);
    QCOMPARE(p.view.sizes[1], 20.0);
    for (int k : {0, 2, 3, 4})
        QCOMPARE(p.view.sizes[k], 15.0);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(p.view.fonts[k], "Arial");
}

// The view reports the phonetic font as unknown. The state then falls back to one family for both
// words and pronunciation, while field 1 in the view keeps the family it had.
void TestCommands::fontFailureFallsBackToArial()
{
    Program p;
    p.commands.chooseFontMode(3);
    p.view.unknownFonts << "Lautschrift Tarmelos 2";
    p.commands.chooseFontMode(1);
    QCOMPARE(p.state.wordFont, "Arial");
    QCOMPARE(p.state.phoneticFont, "Arial");
    QCOMPARE(p.view.fonts[1], "Times New Roman"); // kept until the next ApplyFonts
}

// A title, a language and one stepped card make up the set; the second card is typed but not
// stepped.
void TestCommands::deleteSet()
{
    Program p;
    p.commands.boxChanged(HeaderBox::Title, "Tiere");
    p.view.boxes[HeaderBox::Title] = "Tiere";
    p.commands.chooseLanguage(0);
    p.type("dog", "", "Hund");
    p.commands.stepForwardButton();
    p.type("cat", "", "Katze");

    // Each deleteSet takes one queued answer. No and Cancel both keep everything, including the
    // typed field and the count of 1, while the question is asked each time.
    p.view.answers = {MsgAnswer::No, MsgAnswer::Cancel};
    p.commands.deleteSet();
    p.commands.deleteSet();
    QCOMPARE(p.view.asked, QStringList({"LÖSCHEN DER VOKABELN", "LÖSCHEN DER VOKABELN"}));
    QCOMPARE(p.view.fields[0], "cat");
    QCOMPARE(p.state.set.cardCount, 1);

    // A Yes clears cards, position, fields and both flags. The save button, the title box and the
    // language's special buttons stay, while the language box shows its prompt again.
    p.view.answers = {MsgAnswer::Yes};
    p.commands.deleteSet();
    QCOMPARE(p.state.set.cardCount, 0);
    QCOMPARE(p.view.position, " 1 von  0");
    QCOMPARE(p.view.info, "Neue Vokabeln eingeben");
    QVERIFY(!p.state.unsavedChanges && !p.state.setLoaded);
    for (const QString& f : p.view.fields)
        QVERIFY(f.isEmpty());
    QVERIFY(p.view.saveShown);                               // stays visible
    QCOMPARE(p.view.boxes[HeaderBox::Title], "Tiere");        // kept
    QCOMPARE(p.view.shownSpecials().size(), 7);               // language kept
    QCOMPARE(p.view.boxes[HeaderBox::Language], "Sprache eingeben");
}

void TestCommands::leave()
{
    {
        // Directly after start nothing is unsaved, so leave ends at once without a question and
        // mayClose allows closing.
        Program p; // right after start: no question
        p.commands.leave();
        QCOMPARE(p.ended, 1);
        QVERIFY(p.view.asked.isEmpty());
        QVERIFY(p.commands.mayClose());
    }
    Program p;
    // This key and the typed "a" leave the set with unsaved changes, so leaving now has to ask
    // first.
    p.commands.fieldKey(0, Qt::Key_A, Qt::NoModifier);
    p.view.fields[0] = "a";
    p.view.answers = {MsgAnswer::No};
    p.commands.leave();
    QCOMPARE(p.ended, 0);
    QCOMPARE(p.view.asked, QStringList{"Wirklich beenden?"});
    QCOMPARE(p.view.fields[0], "a");
    QVERIFY(p.state.unsavedChanges);

    // Each mayClose call asks once and takes the next answer: No refuses closing, Yes allows it.
    p.view.answers = {MsgAnswer::No, MsgAnswer::Yes};
    QVERIFY(!p.commands.mayClose());
    QVERIFY(p.commands.mayClose());
    p.view.answers = {MsgAnswer::Yes};
    p.commands.leave();
    QCOMPARE(p.ended, 1);
}

// Opening the web page records exactly one address in the view, and the caption shows that same
// address.
void TestCommands::webPage()
{
    Program p;
    p.commands.openWebPage();
    QCOMPARE(p.view.opened.size(), 1);
    QVERIFY(p.view.opened.first().startsWith("http"));
    QCOMPARE(p.view.caption, p.view.opened.first());
}

// The count is set to 32765 and the arrays are sized to match, then the editor stands on 32766.
// The first step stores that card and moves to 32767, the highest int16_t value.
void TestCommands::sixteenBitLimits()
{
    Program p;
    // Typing at the end of a set as large as a file holds.
    p.state.set.cardCount = 32765;
    p.commands.ResizeCardSet();
    p.state.currentCard = 32766;
    p.type("a", "", "vorletzte");
    p.commands.stepForwardButton();
    QCOMPARE(p.view.position, " 32767 von  32766");
    p.type("b", "", "letzte");
    // The step on card 32767 cannot go further. It stays on 32767, counts that card so the count
    // becomes 32767, stores and shows it, and reports through the info text that no more cards
    // fit.
    p.commands.stepForwardButton();
    QCOMPARE(p.state.currentCard, 32767);
    QCOMPARE(p.state.set.cardCount, 32767); // the shown card is counted, so a save keeps it
    QCOMPARE(p.stored(32767, cards::Field::GermanWord), "letzte");
    QCOMPARE(p.view.fields[2], "letzte");
    QVERIFY(p.view.info.startsWith("Mehr Vokabeln"));
    QCOMPARE(p.view.position, " 32767 von  32767");

    // A loaded full set: stepping onto its last card does not grow it.
    Program q;
    // A loaded set already at 32767 cards. Stepping onto its last card keeps the count, and a
    // further step stays on that card.
    q.load(32767);
    q.state.currentCard = 32766;
    q.commands.stepForwardButton();
    QCOMPARE(q.state.currentCard, 32767);
    QCOMPARE(q.state.set.cardCount, 32767);
    QCOMPARE(q.view.fields[2], "Wort 32767");
    q.commands.stepForwardButton();
    QCOMPARE(q.state.currentCard, 32767);
    QCOMPARE(q.view.fields[2], "Wort 32767");
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
