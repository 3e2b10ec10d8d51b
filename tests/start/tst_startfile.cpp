// merkzug and zweiblick started with a card file: the window start loads it
// as the open dialog's open button does, and shows the dialog only when the
// file cannot be loaded.

#include "common/LearnerTestProgram.h"
#include "common/RenderToPng.h"
#include "common/TestCardSets.h"
#include "compare/Alle.h"
#include "learn/ALLE.h"
#include "platform/FileLists.h"
#include "cardfiles/CardFiles.h"
#include "learners/StartFile.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

using Driver = std::function<void(QDialog*)>;

// Everything the window shows in its labels and text boxes, by control name,
// with the fonts of the card fields and the program state beside it.
struct Shown {
    std::map<QString, QString> texts;
    QString fonts;
    bool setLoaded = false;
    QString selectedPath;
    cards::CardSet set;
    QList<platform::MessageBoxRecord> messages;
    int dialogs = 0;
};

// Builds a fresh program with the given window type, runs its window start and returns what the
// window and program state show afterwards. The program and window are local to this call, so a
// test can start twice and compare the two snapshots.
template <typename Window>
Shown start(learners::LearnerProgram program, const QString& folder, const QString& startFile, Driver driver,
            const QString& render = {})
{
    testutil::LearnerTestProgram<Window> p(program);
    // The two-card set titled "Alter Satz" is the set that is already loaded. The bad-file test
    // checks this title afterwards to prove that a failed load left the old set in place.
    p.state.set = testutil::makeCardSet(2, {"alt %1", {}, "old %1"}, QStringLiteral("Alter Satz"));
    p.state.startFolder = folder;
    p.window = std::make_unique<Window>(p.state, p.random);
    // The start file must be set before windowStart, because that is the call that takes it;
    // laterLoadsShowTheDialog shows that a later load ignores it.
    if (!startFile.isEmpty())
        p.window->setStartFile(startFile);
    // The driver is queued before the window start, so it is ready when the start opens the
    // dialog.
    if (driver)
        platform::ModalTest::queueDriver(std::move(driver));
    p.window->show();
    // If the window never becomes active, only a warning is printed and the run continues.
    if (!QTest::qWaitForWindowActive(p.window.get()))
        qWarning("window not active");
    p.window->windowStart();

    Shown shown;
    // The `template` keyword is needed because the type of p.window depends on Window. Only
    // controls with an object name are recorded, keyed by that name, so both runs can be compared
    // control by control. Labels and line edits share one map, so a line edit with the same name
    // as a label replaces the label's text.
    for (QLabel* l : p.window->template findChildren<QLabel*>())
        if (!l->objectName().isEmpty())
            shown.texts[l->objectName()] = l->text();
    for (QLineEdit* e : p.window->template findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            shown.texts[e->objectName()] = e->text();
    // Both font names are joined into one string, so a single QCOMPARE covers both.
    shown.fonts = p.window->wordFont() + " / " + p.window->phoneticFont();
    shown.setLoaded = p.state.setLoaded;
    shown.selectedPath = p.state.selectedPath;
    shown.set = p.state.set;
    shown.messages = platform::MessageBoxTest::shown();
    shown.dialogs = platform::ModalTest::shownCount();
    // A PNG is written only when a name is given; the good-file test renders its direct run this
    // way.
    if (!render.isEmpty())
        testutil::renderToPng(p.window.get(), render);
    return shown;
}

// Chooses the window type from the program: Merkzug gets learn::ALLE, and every other program gets
// compare::Alle. Overload resolution picks this non-template function for ordinary calls, because
// the template needs its type given explicitly.
Shown start(learners::LearnerProgram program, const QString& folder, const QString& startFile, Driver driver,
            const QString& render = {})
{
    if (program == learners::LearnerProgram::Merkzug)
        return start<learn::ALLE>(program, folder, startFile, std::move(driver), render);
    return start<compare::Alle>(program, folder, startFile, std::move(driver), render);
}

// The learner clicks `name` in the open dialog and presses its open button.
Driver opens(const QString& name)
{
    // The name is captured by value because the lambda runs later, when the dialog opens, after
    // opens has returned.
    return [name](QDialog* d) {
        // Fact files are listed once their kind is chosen.
        if (name.endsWith(QLatin1String(".fak")))
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
        auto* list = d->findChild<platform::FileList*>(QStringLiteral("DateienFeld"));
        const auto items = list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
        // If the list is missing or the name is not found exactly once, the dialog is rejected.
        // This closes the dialog so the start can return, and the test then fails on its
        // comparisons.
        if (items.size() != 1) {
            qWarning("%s is not listed", qPrintable(name));
            d->reject();
            return;
        }
        // Clicks the centre of the item's rectangle on the list viewport, as a user would, which
        // selects it before OK is pressed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OK")), Qt::LeftButton);
    };
}

// The driver for runs where the dialog is expected but nothing should be opened; rejecting it
// cancels the load.
void closes(QDialog* d)
{
    d->reject();
}

// The header lines of a card file. initTestCase builds both bad fixtures from it: one with the
// version text changed, and one that is cut off inside its first card.
const QByteArray Header = "\"Tovaleksystem V.3\"\r\n2\r\n\"Neue Karten\"\r\n\"1.2.2003\"\r\n\"Englisch\"\r\n\"\"\r\n";

} // namespace

class TestStartFile : public QObject {
    Q_OBJECT

private slots:
    // Writes the fixtures into dir_. Two good files are written with writeCardFile, three cards
    // each, one .vkd and one .fak. Two bad .vkd files are written as raw bytes. dir_ lives as long
    // as the test object, so every test reads the same files.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // QCOMPARE returns from the function it is in when it fails. Inside this lambda, a failed
        // write only leaves the lambda, not initTestCase.
        auto save = [this](const QString& name, const QString& title, const QString& fontCode) {
            cards::CardSet set = testutil::makeCardSet(3, {"Haus %1", "Das Haus@%1", "house %1", "text %1", "haUs"},
                                                       title, fontCode, QStringLiteral("Englisch"));
            QCOMPARE(cardfiles::writeCardFile(dir_.filePath(name), set, QStringLiteral("1.2.2003"), {}).status,
                     cardfiles::Status::Done);
        };
        save(QStringLiteral("gut.vkd"), QStringLiteral("Gute Karten"), QStringLiteral("AA"));
        save(QStringLiteral("fakten.fak"), QStringLiteral("Hauptstädte"), QStringLiteral("TT"));
        // Replacing "V.3" with "V.2" in the header gives the "wrong first line" rows.
        put(QStringLiteral("falsch.vkd"), QByteArray(Header).replace("V.3", "V.2") + "\"LA\"\r\n");
        // A valid header followed by only two lines, so reading fails inside card 1; this gives
        // the "cut short" rows.
        put(QStringLiteral("kurz.vkd"), Header + "\"LA\"\r\n\"Haus\"\r\n");
    }

    void goodFileLoadsAsTheOpenButtonDoes_data()
    {
        QTest::addColumn<learners::LearnerProgram>("program");
        QTest::addColumn<QString>("file");
        QTest::newRow("merkzug, vkd") << learners::LearnerProgram::Merkzug << "gut.vkd";
        QTest::newRow("merkzug, fak") << learners::LearnerProgram::Merkzug << "fakten.fak";
        QTest::newRow("zweiblick, vkd") << learners::LearnerProgram::Zweiblick << "gut.vkd";
        QTest::newRow("zweiblick, fak") << learners::LearnerProgram::Zweiblick << "fakten.fak";
    }
    void goodFileLoadsAsTheOpenButtonDoes()
    {
        QFETCH(learners::LearnerProgram, program);
        QFETCH(QString, file);
        // The run through the dialog is the reference: the file is chosen and the open button
        // pressed. The second run gets the path as its start file and no driver.
        const Shown viaDialog = start(program, dir_.path(), {}, opens(file));
        // The data tag "merkzug, vkd" becomes "merkzug_vkd", so the image is named
        // "startfile_merkzug_vkd".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_");
        const Shown direct = start(program, dir_.path(), dir_.filePath(file), {}, "startfile_" + name);
        QCOMPARE(viaDialog.dialogs, 1);
        QCOMPARE(direct.dialogs, 0); // no dialog at all
        QVERIFY(direct.setLoaded);
        QCOMPARE(direct.set.cardCount, 3);
        QCOMPARE(direct.messages.size(), 0);
        QCOMPARE(direct.selectedPath, viaDialog.selectedPath);
        QCOMPARE(direct.set, viaDialog.set);
        QCOMPARE(direct.fonts, viaDialog.fonts);
        // Every named control from the dialog run must also exist in the direct run; std::map::at
        // throws if it does not.
        for (const auto& [control, text] : viaDialog.texts)
            QCOMPARE(direct.texts.at(control), text);
    }

    // The reader's message, as the open button gives it for the same file,
    // then the open dialog of every start; the old set stays.
    void badFileGivesTheMessageThenTheDialog_data()
    {
        QTest::addColumn<learners::LearnerProgram>("program");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("merkzug, wrong first line") << learners::LearnerProgram::Merkzug << "falsch.vkd"
                                                   << "Unglültige Datei";
        QTest::newRow("merkzug, cut short") << learners::LearnerProgram::Merkzug << "kurz.vkd" << "Karte 1";
        QTest::newRow("zweiblick, wrong first line") << learners::LearnerProgram::Zweiblick << "falsch.vkd"
                                                     << "Unglültige Datei";
        QTest::newRow("zweiblick, cut short") << learners::LearnerProgram::Zweiblick << "kurz.vkd" << "Karte 1";
    }
    void badFileGivesTheMessageThenTheDialog()
    {
        QFETCH(learners::LearnerProgram, program);
        QFETCH(QString, file);
        QFETCH(QString, message);
        const Shown viaDialog = start(program, dir_.path(), {}, opens(file));
        // The dialog is expected after the message, so closes cancels it and the old set should
        // stay.
        const Shown direct = start(program, dir_.path(), dir_.filePath(file), closes);
        QCOMPARE(direct.messages.size(), 1);
        QVERIFY2(direct.messages.first().text.contains(message), qPrintable(direct.messages.first().text));
        // The direct run's single message is compared with the last message the dialog run
        // recorded.
        const platform::MessageBoxRecord& fromDialog = viaDialog.messages.last();
        QCOMPARE(direct.messages.first().text, fromDialog.text);
        QCOMPARE(direct.messages.first().icon, fromDialog.icon);
        QCOMPARE(direct.messages.first().buttons, fromDialog.buttons);
        QCOMPARE(direct.dialogs, 1);
        QVERIFY(!direct.setLoaded);
        QCOMPARE(direct.set.title, cards::Text(u"Alter Satz"));
    }

    void missingFileGivesTheReadersMessage()
    {
        // Only Merkzug is started here. A path that does not exist must give the reader's
        // exclamation message, then the open dialog.
        const Shown direct =
            start(learners::LearnerProgram::Merkzug, dir_.path(), dir_.filePath("fehlt.vkd"), closes);
        QCOMPARE(direct.messages.size(), 1);
        QVERIFY2(direct.messages.first().text.contains("nicht geöffnet"), qPrintable(direct.messages.first().text));
        QCOMPARE(direct.messages.first().icon, platform::MsgIcon::Exclamation);
        QCOMPARE(direct.dialogs, 1);
    }

    // Only the window start takes the file: a later load shows the dialog.
    void laterLoadsShowTheDialog()
    {
        testutil::LearnerTestProgram<learn::ALLE> p(learners::LearnerProgram::Merkzug);
        p.window = std::make_unique<learn::ALLE>(p.state, p.random);
        // The window is never shown here. windowStart alone loads gut.vkd, with no dialog.
        p.window->setStartFile(dir_.filePath("gut.vkd"));
        p.window->windowStart();
        QCOMPARE(platform::ModalTest::shownCount(), 0);
        platform::ModalTest::queueDriver(closes);
        // A later load ignores the start file and opens the dialog. closes cancels it, and the
        // title shows that the set loaded at the start is still there.
        p.window->loadReset();
        QCOMPARE(platform::ModalTest::shownCount(), 1);
        QCOMPARE(p.state.set.title, cards::Text(u"Gute Karten"));
    }

    // As the programs start: without a file the window is on screen before its
    // start shows the open dialog over it; with one, the start loads it.
    void showAtStartRunsTheWindowStart()
    {
        {
            testutil::LearnerTestProgram<learn::ALLE> p(learners::LearnerProgram::Merkzug);
            p.state.startFolder = dir_.path();
            p.window = std::make_unique<learn::ALLE>(p.state, p.random);
            bool windowShown = false;
            // Captures by reference, so it can record whether the window is already visible at the
            // moment the dialog opens.
            platform::ModalTest::queueDriver([&](QDialog* d) {
                windowShown = p.window->isVisible();
                closes(d);
            });
            p.window->showAtStart({});
            // The test polls because the start may run after showAtStart returns, not during the
            // call.
            QTRY_COMPARE(platform::ModalTest::shownCount(), 1);
            QVERIFY(windowShown);
        }
        testutil::LearnerTestProgram<compare::Alle> p(learners::LearnerProgram::Zweiblick);
        p.window = std::make_unique<compare::Alle>(p.state, p.random);
        p.window->showAtStart(dir_.filePath("gut.vkd"));
        QVERIFY(p.window->isVisible());
        // The load is polled for the same reason: showAtStart may return before its start has run.
        QTRY_VERIFY(p.state.setLoaded);
        QCOMPARE(p.state.set.title, cards::Text(u"Gute Karten"));
        QCOMPARE(platform::ModalTest::shownCount(), 0);
    }

private:
    void put(const QString& name, const QByteArray& bytes)
    {
        // QVERIFY in this void helper returns only from put when it fails, not from the calling
        // test.
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }

    // Holds all fixture files; it is removed when the test object is destroyed.
    QTemporaryDir dir_;
};

QTEST_MAIN(TestStartFile)
#include "tst_startfile.moc"
