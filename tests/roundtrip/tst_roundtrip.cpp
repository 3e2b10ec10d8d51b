// A set typed in the editor, saved through its dialog, read by the card
// library, learnt in merkzug and compared in zweiblick card for card; then
// opened in the editor again, changed and saved: the file differs only there.
#include "../common/LearnerTestProgram.h"
#include "../editor/EditorTestProgram.h"

#include "cards/CardFile.h"
#include "cardfiles/QtCardText.h"
#include "compare/Alle.h"
#include "editor/frmSave.h"
#include "editor/oeffnen.h"
#include "learn/ALLE.h"
#include "platform/FileLists.h"
#include "shared_ui/FilePanel.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

struct TypedCard {
    // The five fields in the order the editor is typed into.
    QString foreign, phonetic, german, foreignText, germanText;
};
// The second card's "ging,gegangen" and the third's straight quotes are typed as they stand. The
// card-library checks below expect them back as "ging, gegangen" and U+201D quotes. The third card
// also leaves both texts empty.
const TypedCard Typed[3] = {
    {"house", "haUs", "Haus", "The house is big.", "Das Haus@ist groß."},
    {"to go", "t@ gou", "gehen", "went, gone", "ging,gegangen"},
    {"\"quote\"", "kwout", "Zitat", "", ""},
};

void typeCard(testutil::EditorTestProgram& p, const TypedCard& c)
{
    // Each field is typed and ended with Return, and Shift+Return then moves on to the next card.
    for (const QString& text : {c.foreign, c.phonetic, c.german, c.foreignText, c.germanText}) {
        p.type(text);
        p.key(Qt::Key_Return);
    }
    p.key(Qt::Key_Return, Qt::ShiftModifier);
}

void pressIn(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QAbstractButton*>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

QString label(QWidget* window, const QString& name)
{
    auto* l = window->findChild<QLabel*>(name);
    // A missing label yields "<no name>", so the compare fails naming the widget instead of
    // dereferencing null.
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// The learners' open dialog picks the file and opens it.
std::function<void(QDialog*)> learnerOpens(const QString& name)
{
    // name is captured by value because the driver runs later, once the dialog is shown.
    return [name](QDialog* d) {
        auto* files = d->findChild<platform::FileList*>("DateienFeld");
        QVERIFY(files && files->selectFileName(name));
        // fileClicked is emitted by hand after selecting, so the dialog reacts as if the entry had
        // been clicked before OK.
        emit files->fileClicked(name);
        QTest::mouseClick(d->findChild<QWidget*>("OK"), Qt::LeftButton);
    };
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which the non-empty check after the first save
    // catches.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void typedSavedLearntComparedReopened();
};

void TestRoundTrip::typedSavedLearntComparedReopened()
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The save below is expected to land in this folder as Tiere.vkd, read back by that path. The
    // current folder is pointed here and set back at the end.
    QDir::setCurrent(dir.path());
    const QString file = dir.filePath("Tiere.vkd");
    QByteArray first;
    {
        testutil::EditorTestProgram p;
        auto* title = p.get<QLineEdit>("Text1");
        // selectAll makes the typed text replace anything already in the field.
        title->selectAll();
        QTest::keyClicks(title, "Tiere");
        auto* name = p.get<QLineEdit>("DATeiName_Feld");
        name->selectAll();
        QTest::keyClicks(name, "Tiere");
        // The asserts below expect this button to give language "Englisch" and font code "LA".
        p.click("Taste_Sprachen(0)");
        p.field(0)->setFocus();
        for (const TypedCard& c : Typed)
            typeCard(p, c);
        // Queued before SichereDatei is clicked, so that it is waiting when the save dialog opens;
        // it clicks cmdSave.
        platform::ModalTest::queueDriver([](QDialog* d) {
            auto* save = d->findChild<QAbstractButton*>("cmdSave");
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        });
        p.click("SichereDatei");
        QVERIFY(!p.state.unsavedChanges);
        first = bytes(file);
        QVERIFY(!first.isEmpty());
    }

    // The card library reads exactly the cleaned texts.
    cards::CardSet set;
    QCOMPARE(cards::ReadCardFile(cardfiles::toPath(file), false, set).status, cards::ReadStatus::Valid);
    QCOMPARE(set.cardCount, 3);
    QCOMPARE(QString::fromStdU16String(set.title), "Tiere");
    QCOMPARE(QString::fromStdU16String(set.language), "Englisch");
    QCOMPARE(QString::fromStdU16String(set.fontCode), "LA");
    // Cards are addressed from 1: cards[1] is the first typed card, and cards[2] holds its
    // comma-spaced text.
    QCOMPARE(QString::fromStdU16String(set.cards[2].germanText), "ging, gegangen");
    QCOMPARE(QString::fromStdU16String(set.cards[3].foreignWord), QString::fromUtf16(u"\u201Dquote\u201D"));
    QCOMPARE(QString::fromStdU16String(set.cards[1].germanText), "Das Haus@ist groß.");

    const QString german[3] = {"Haus", "gehen", "Zitat"};
    const QString foreign[3] = {"house", "to go", QString::fromUtf16(u"\u201Dquote\u201D")};
    {
        // merkzug: first card, then up through the set in file order.
        testutil::LearnerTestProgram<learn::ALLE> m(learners::LearnerProgram::Merkzug);
        m.state.startFolder = dir.path();
        // startFolder is set first so that the open dialog lists the temporary folder. The driver
        // is queued before windowStart, where the open dialog appears.
        m.window = std::make_unique<learn::ALLE>(m.state, m.random);
        platform::ModalTest::queueDriver(learnerOpens("Tiere.vkd"));
        m.window->show();
        m.window->windowStart();
        QVERIFY(m.state.setLoaded);
        // The set's size as the window shows it.
        QCOMPARE(m.text("MaxVokFeld"), "3");
        pressIn(m.window.get(), "Tunten");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(label(m.window.get(), "VokabelFeld"), german[i]);
            pressIn(m.window.get(), "Tasteho");
        }
        // The foreign text was stored as typed, "went, gone" already having a space.
        QCOMPARE(QString::fromStdU16String(m.state.set.cards[2].foreignText), "went, gone");
    }
    {
        // zweiblick: both faces side by side.
        testutil::LearnerTestProgram<compare::Alle> z(learners::LearnerProgram::Zweiblick);
        z.state.startFolder = dir.path();
        z.window = std::make_unique<compare::Alle>(z.state, z.random);
        platform::ModalTest::queueDriver(learnerOpens("Tiere.vkd"));
        z.window->show();
        z.window->windowStart();
        QVERIFY(z.state.setLoaded);
        pressIn(z.window.get(), "Tunten");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(label(z.window.get(), "VokabelFeld(0)"), german[i]);
            QCOMPARE(label(z.window.get(), "VokabelFeld(1)"), foreign[i]);
            pressIn(z.window.get(), "Tasteho");
        }
    }
    {
        // The editor opens it again; one word changes; the save overwrites.
        testutil::EditorTestProgram p;
        platform::ModalTest::queueDriver([](QDialog* d) {
            auto* dialog = qobject_cast<editor::oeffnen*>(d);
            platform::FileList* files = dialog->panel()->files();
            // first() assumes the saved file is listed; the driver then clicks once to select and
            // double-clicks to open.
            const QRect r = files->visualItemRect(files->findItems("Tiere.vkd", Qt::MatchExactly).first());
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, r.center());
        });
        p.click("DateiÖffnen");
        // Field 2 holds the German word, the third field typed, so it shows the first card.
        QCOMPARE(p.fieldText(2), "Haus");
        // Shift+Return moves to the second card, whose German word is replaced by "laufen".
        p.key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(p.fieldText(2), "gehen");
        auto* f2 = static_cast<QPlainTextEdit*>(p.field(2));
        f2->setFocus();
        f2->selectAll();
        p.type("laufen");
        platform::MessageBoxTest::queueAnswer(platform::MsgAnswer::Yes); // overwrite
        platform::ModalTest::queueDriver([](QDialog* d) {
            auto* save = d->findChild<QAbstractButton*>("cmdSave");
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        });
        p.click("SichereDatei");
        QVERIFY(!p.state.unsavedChanges);
    }
    const QByteArray second = bytes(file);
    QByteArray expected = first;
    // The file stores the word in double quotes, and only that quoted "gehen" may differ between
    // the two saves; every other byte must match the first save.
    expected.replace("\"gehen\"", "\"laufen\"");
    QCOMPARE(second, expected);
    QDir::setCurrent(before);
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
