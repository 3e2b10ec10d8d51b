// wortwerk from the keyboard alone: the open and save dialogs, the help
// windows, and the keys that save and export, with real key events sent to
// whatever has the keyboard.
#include "../common/KeyboardUser.h"
#include "../common/TestCardSets.h"
#include "EditorTestProgram.h"

#include "apkg/Apkg.h"
#include "cardfiles/CardFiles.h"
#include "cards/CardFile.h"
#include "editor/HelpWindows.h"
#include "editor/frmSave.h"
#include "editor/oeffnen.h"
#include "exchange/Exchange.h"
#include "platform/FileLists.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using platform::MsgAnswer;
using testutil::EditorTestProgram;
using testutil::keyboardOwnerName;

namespace {

// A folder the program starts in, with one lesson of three cards.
struct Folder {
    QTemporaryDir dir;
    QString before = QDir::currentPath();

    Folder()
    {
        cards::CardSet set = testutil::makeCardSet(3, {"Wort %1", "Text %1", "word %1", {}, "w@:d"}, "Englisch 1",
                                                   "LA", "Englisch");
        QCOMPARE(cardfiles::writeCardFile(path("lektion01.vkd"), set, "01.02.2024", {}).status,
                 cardfiles::Status::Done);
        QFile other(path("notizen.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QDir::setCurrent(dir.path());
    }
    ~Folder() { QDir::setCurrent(before); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

cards::CardSet readBack(const QString& path)
{
    cards::CardSet set;
    cards::ReadCardFile(cardfiles::toPath(path), false, set);
    return set;
}

// What `cardtool export` writes of a card file.
QByteArray cardtoolExport(const QString& cardFile, const QString& out)
{
    QProcess cardtool;
    cardtool.start(QStringLiteral(VOKABEL_CARDTOOL), {QStringLiteral("export"), cardFile, out});
    if (!cardtool.waitForFinished(60000) || cardtool.exitCode() != 0)
        qWarning() << "cardtool export failed:" << cardtool.readAllStandardError();
    return bytesOf(out);
}

bool activeSoon(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The dialog the keys went to, once it has the keyboard.
template <class D> D* arrived(QDialog* dialog)
{
    auto* d = qobject_cast<D*>(dialog);
    if (d && !activeSoon(d))
        qWarning("dialog not active");
    return d;
}

// Types at whatever has the keyboard.
void type(const QString& text)
{
    QTest::keyClicks(testutil::keyboardOwner(), text);
}

// A key pressed and let go at whatever has the keyboard, as the system
// delivers it (shortcuts first); a picture button clicks a moment after.
void key(Qt::Key k)
{
    // A window without a control that takes the keyboard gets the keys itself.
    QWidget* to = testutil::keyboardOwner() ? testutil::keyboardOwner() : QApplication::activeWindow();
    QVERIFY2(to, "no window has the keyboard");
    QTest::keyClick(to, k);
    QTest::qWait(100);
}


// Ctrl+Umschalt+E with the file choice answered by `path`.
void exportTo(EditorTestProgram& p, const QString& path)
{
    platform::SaveFileChoiceTest::queueAnswer(path);
    p.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        platform::SaveFileChoiceTest::reset();
        platform::SaveFileChoiceTest::enable();
    }
    void cleanup() { platform::SaveFileChoiceTest::reset(); }

    void saveDialog_data();
    void saveDialog();
    void saveDialogTabReachesEveryButton();
    void openDialog_data();
    void openDialog();
    void helpWindowsCloseWithEscape_data();
    void helpWindowsCloseWithEscape();
    void hilfe3ClosesWithEscape();
    void savesAndExportsAddNoCard_data();
    void savesAndExportsAddNoCard();
    void exportNamedApkgIsAPackage();
};

void TestKeyboard::saveDialog_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Return in the name") << QList<Qt::Key>{Qt::Key_Return} << true;
    QTest::newRow("Tab to sichern, Space") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << true;
    QTest::newRow("Tab to sichern, Return") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << true;
    QTest::newRow("Tab to OK, Return")
        << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << false;
    QTest::newRow("Escape") << QList<Qt::Key>{Qt::Key_Escape} << false;
}

// Ctrl+S on a new set: the keyboard is in the name, its text selected.
void TestKeyboard::saveDialog()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, saved);
    Folder folder;
    EditorTestProgram p;
    p.typeCard("dog", "Hund");
    p.type("cat");
    QString focusAtStart, selectedAtStart;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        auto* d = arrived<editor::frmSave>(dialog);
        QVERIFY(d);
        focusAtStart = keyboardOwnerName();
        selectedAtStart = d->controls().get<QLineEdit>("DateiNamen_Feld")->selectedText();
        type("Tiere"); // typed over the proposed name
        for (Qt::Key k : keys)
            key(k);
    });
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QCOMPARE(focusAtStart, "DateiNamen_Feld");
    QCOMPARE(selectedAtStart, "Lektion01");
    QCOMPARE(QFile::exists(folder.path("Tiere.vkd")), saved);
    QVERIFY(!QFile::exists(folder.path("Lektion01.vkd")));
    if (saved) {
        const cards::CardSet set = readBack(folder.path("Tiere.vkd"));
        QCOMPARE(set.cardCount, 1); // the card being typed has no German word yet
        QVERIFY(!p.state.unsavedChanges);
    }
    QCOMPARE(p.fieldText(0), "cat"); // the card being typed stays on screen
}

void TestKeyboard::saveDialogTabReachesEveryButton()
{
    Folder folder;
    EditorTestProgram p;
    QStringList round;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        QVERIFY(arrived<editor::frmSave>(dialog));
        round = testutil::tabRound(testutil::keyboardOwner());
        key(Qt::Key_Escape);
    });
    p.key(Qt::Key_S, Qt::ControlModifier);
    const QStringList expected = {"Datei_NamensFeld_Save", "cmdSave", "OKTaste", "Taste_Sprachen(0)",
                                  "Taste_Sprachen(1)", "Taste_Sprachen(2)", "Laufwerk", "Verzeichnis",
                                  "DateienFeld", "Merken_Button"};
    QCOMPARE(round, expected);
}

void TestKeyboard::openDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("last");
    QTest::addColumn<bool>("opened");
    QTest::newRow("typed to the file, Return") << "le" << Qt::Key_Return << true;
    QTest::newRow("typed to the file, Escape") << "le" << Qt::Key_Escape << false;
}

// Ctrl+O: the keyboard is in the files; typing chooses one, Return opens it.
void TestKeyboard::openDialog()
{
    QFETCH(QString, typed);
    QFETCH(Qt::Key, last);
    QFETCH(bool, opened);
    Folder folder;
    EditorTestProgram p;
    QString focusAtStart;
    QStringList round;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        auto* d = arrived<editor::oeffnen>(dialog);
        QVERIFY(d);
        focusAtStart = keyboardOwnerName();
        round = testutil::tabRound(testutil::keyboardOwner());
        type(typed);
        key(last);
    });
    p.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QCOMPARE(focusAtStart, "DateienFeld");
    const QStringList expected = {"OK", "Verlassen", "Taste_Sprachen(0)", "Taste_Sprachen(1)", "Taste_Sprachen(2)",
                                  "Laufwerk", "Verzeichnis", "Merken_Button"};
    QCOMPARE(round, expected); // the delete button only while a file is picked
    QCOMPARE(p.state.setLoaded, opened);
    QCOMPARE(p.fieldText(0), opened ? "word 1" : "");
}

void TestKeyboard::helpWindowsCloseWithEscape_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("window");
    QTest::newRow("F1: the keys") << Qt::KeyboardModifiers(Qt::NoModifier) << "Hilfe1";
    QTest::newRow("Umschalt+F1: the phonetic keys") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Hilfe2";
}

void TestKeyboard::helpWindowsCloseWithEscape()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, window);
    EditorTestProgram p;
    p.key(Qt::Key_F1, modifiers);
    QWidget* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            help = w;
    QVERIFY(help);
    QVERIFY(activeSoon(help));
    QPointer<QWidget> open(help);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!open); // closed and gone
}

void TestKeyboard::hilfe3ClosesWithEscape()
{
    EditorTestProgram p;
    p.key(Qt::Key_F1, Qt::ShiftModifier);
    QPointer<editor::Hilfe2> hilfe2;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<editor::Hilfe2*>(w))
            hilfe2 = h;
    QVERIFY(hilfe2);
    bool driven = false;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        QVERIFY(activeSoon(dialog));
        QCOMPARE(dialog->objectName(), "Hilfe3");
        key(Qt::Key_Escape);
        driven = true;
    });
    hilfe2->openHilfe3();
    QVERIFY(driven);
    QTRY_VERIFY(!hilfe2); // closes with it
}

void TestKeyboard::savesAndExportsAddNoCard_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("a set opened from its file") << true;
    QTest::newRow("a new set") << false;
}

// Ctrl+S, then Ctrl+Umschalt+E three times: each export is what cardtool
// writes of the saved file, and the set keeps its cards; one more card and
// Ctrl+S give a file with every card and no empty one.
void TestKeyboard::savesAndExportsAddNoCard()
{
    QFETCH(bool, opened);
    Folder folder;
    EditorTestProgram p;
    QString file = folder.path("Lektion01.vkd");
    if (opened) {
        file = folder.path("lektion01.vkd");
        p.window->openFile(file);
        p.click("WeiterEnde");
        p.key(Qt::Key_Return, Qt::ShiftModifier);
    }
    p.typeCard("dog", "Hund");
    p.type("cat");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Katze"); // the card being typed, not stepped past
    if (!opened) {
        platform::ModalTest::queueDriver([](QDialog* dialog) {
            QVERIFY(arrived<editor::frmSave>(dialog));
            key(Qt::Key_Return);
        });
    }
    p.key(Qt::Key_S, Qt::ControlModifier);
    const int cards = opened ? 5 : 2;
    if (opened)
        QCOMPARE(p.text("InfoFeld"), "Gespeichert: lektion01.vkd, 5 Vokabeln");
    QCOMPARE(readBack(file).cardCount, cards);
    QCOMPARE(p.fieldText(2), "Katze"); // still on the card being typed
    const QByteArray expected = cardtoolExport(file, folder.path("cardtool.tsv"));
    QVERIFY(!expected.isEmpty());
    for (int i = 1; i <= 3; ++i) {
        const QString out = folder.path(QStringLiteral("export%1.tsv").arg(i));
        exportTo(p, out);
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("Exportiert: export%1.tsv, %2 Vokabeln").arg(i).arg(cards));
        QCOMPARE(bytesOf(out), expected);
        QCOMPARE(int(p.state.set.cardCount), cards);
    }

    // One more card at the end, and Ctrl+S: every card, none empty.
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    p.typeCard("cow", "Kuh");
    p.key(Qt::Key_S, Qt::ControlModifier);
    const cards::CardSet saved = readBack(file);
    QCOMPARE(int(saved.cardCount), cards + 1);
    for (int i = 1; i <= saved.cardCount; ++i)
        QVERIFY2(!saved.cards[std::size_t(i)].germanWord.empty(), qPrintable(QString::number(i)));
    QCOMPARE(QString::fromStdU16String(saved.cards[std::size_t(cards + 1)].germanWord), "Kuh");
}

// Named .apkg in the file choice, the export is an Anki package with the cards.
void TestKeyboard::exportNamedApkgIsAPackage()
{
    Folder folder;
    EditorTestProgram p;
    p.window->openFile(folder.path("lektion01.vkd"));
    exportTo(p, folder.path("Lektion3.apkg"));
    QCOMPARE(p.text("InfoFeld"), "Exportiert: Lektion3.apkg, 3 Vokabeln");
    const QByteArray bytes = bytesOf(folder.path("Lektion3.apkg"));
    QVERIFY(bytes.startsWith("PK\x03\x04"));
    const apkg::ReadResult package = apkg::readPackage(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QVERIFY2(package.ok, package.message.c_str());
    const exchange::ImportResult back = exchange::importTable(package.table, {});
    QVERIFY2(back.ok, back.message.c_str());
    QCOMPARE(int(back.set.cardCount), 3);
    QCOMPARE(QString::fromStdU16String(back.set.cards[3].foreignWord), "word 3");
    // The file choice offered both kinds, the table first.
    QCOMPARE(platform::SaveFileChoiceTest::asked(), QList<QString>{folder.path("lektion01.tsv")});
    QCOMPARE(platform::SaveFileChoiceTest::filters(), QList<QString>{"Anki-Tabelle (*.tsv);;Anki-Paket (*.apkg)"});
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
