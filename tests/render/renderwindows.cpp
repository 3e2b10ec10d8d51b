// Pictures of the windows for a person to look at, outside the test suite:
// nothing here can fail but the drawing itself. Every picture goes to one
// folder, $VOKABEL_RENDER_DIR (or /tmp/vokabel-renders):
//
//   cmake --build build --target renders

#include "common/RenderToPng.h"
#include "compare/AlleFixture.h"
#include "learn/AlleTestProgram.h"
#include "learners/oeffnen.h"
#include "platform/FileLists.h"

#include <QTemporaryDir>
#include <QtTest>

using testutil::renderToPng;

namespace {

cards::CardSet compareSet()
{
    // Three cards, of which the middle one, cards[1], gets a word, a two-sentence text on each
    // side joined by '@', and a phonetic spelling, so the pictures show every field filled.
    cards::CardSet set = fixture::makeSet(3, QStringLiteral("LA"), QStringLiteral("Englisch – Lektion 1: Zu Hause"));
    cards::Card& c = set.cards[1];
    c.germanWord = fixture::u(QStringLiteral("das Haus"));
    c.germanText = fixture::u(QStringLiteral(
        "Wir wohnen in einem kleinen Haus am Stadtrand.@Das Haus hat einen Garten mit zwei Apfelbäumen."));
    c.foreignWord = fixture::u(QStringLiteral("the house"));
    c.foreignText = fixture::u(QStringLiteral(
        "We live in a small house on the edge of town.@The house has a garden with two apple trees."));
    c.phonetic = fixture::u(QStringLiteral("haUs"));
    return set;
}

void shoot(QWidget* w, const QString& name)
{
    // renderToPng returns an empty path when the picture could not be written. The name goes into
    // the failure message.
    QVERIFY2(!renderToPng(w, name).isEmpty(), qPrintable(name));
}

} // namespace

class RenderWindows : public QObject {
    Q_OBJECT
private slots:
    void zweiblick()
    {
        {
            // Each block has its own Program, destroyed at the block's end, so each picture series
            // starts from a fresh window.
            fixture::Program p;
            p.start(compareSet());
            shoot(p.window.get(), QStringLiteral("zweiblick_card"));
            p.click(QStringLiteral("Abdeckung_Button(1)"));
            // Same window, after the cover button with index 1 was clicked.
            shoot(p.window.get(), QStringLiteral("zweiblick_cover_left"));
        }
        {
            fixture::Program p;
            p.start(compareSet());
            p.click(QStringLiteral("HilfeTaste"));
            shoot(p.window.get(), QStringLiteral("zweiblick_help"));
        }
        fixture::Program p;
        p.startWithoutSet();
        shoot(p.window.get(), QStringLiteral("zweiblick_start_no_set"));
    }

    void merkzug()
    {
        // testing::makeSet and fixture::makeSet are separate helpers, for the merkzug and
        // zweiblick programs.
        cards::CardSet set = testing::makeSet(3, "Englisch – Im Haus");
        cards::Card& c = set.cards[1];
        c.germanWord = u"das Fenster";
        c.germanText = u"Mach bitte das Fenster zu.@Es zieht!";
        c.foreignWord = u"the window";
        c.foreignText = u"Please close the window.@There is a draught!";
        c.phonetic = u"D@ wIndoU";
        testing::TestProgram p;
        QVERIFY(p.start(p.loads(set)));
        p.key(Qt::Key_F8);
        // The pointer rests over "Taste" before the first shot, so the picture shows that button
        // as the mouse sees it.
        QTest::mouseMove(p.w("Taste"));
        shoot(p.window.get(), QStringLiteral("merkzug_deutsch"));
        // The picture is taken while DrehTaste is held down, and the button is released only
        // afterwards.
        QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
        shoot(p.window.get(), QStringLiteral("merkzug_gedreht"));
        QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);
        p.click("HilfeTaste");
        shoot(p.window.get(), QStringLiteral("merkzug_hilfe"));
    }

    // The learners' open dialog as it opens and with a preview, on the sample
    // sets, so that two runs give the same pictures.
    void learnersOpenDialog_data()
    {
        QTest::addColumn<learners::LearnerProgram>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("merkzug") << learners::LearnerProgram::Merkzug << "oeffnen";
        QTest::newRow("zweiblick") << learners::LearnerProgram::Zweiblick << "oeffnen_zweiblick";
    }
    void learnersOpenDialog()
    {
        QFETCH(learners::LearnerProgram, program);
        QFETCH(QString, name);
        learners::LearnerState s(program);
        // VOKABEL_SOURCE_DIR is a string macro joined with the literal at compile time, so the
        // dialog starts in the sample folder of the source tree.
        s.startFolder = QStringLiteral(VOKABEL_SOURCE_DIR "/samples");
        learners::oeffnen d(s, {});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        shoot(&d, name + QStringLiteral("_start"));
        auto* list = d.findChild<platform::FileList*>(QStringLiteral("DateienFeld"));
        QVERIFY(list);
        // Exactly one entry with that name must be listed before it can be clicked.
        const auto items = list->findItems(QStringLiteral("Englisch01.vkd"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        // The click goes to the viewport at the centre of the item's rectangle, in viewport
        // coordinates, so that the dialog shows a preview of that file.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        shoot(&d, name + QStringLiteral("_preview"));
    }

    // The three linked lists side by side, in the colours the open dialog gives them.
    void fileLists()
    {
        QTemporaryDir root;
        // A fixed tree: sub1 holds two .vkd files, one .fak file and a subfolder, beside an empty
        // sub2. The files are created empty just by opening them for writing.
        QDir(root.path()).mkpath(QStringLiteral("sub1/deeper"));
        QDir(root.path()).mkpath(QStringLiteral("sub2"));
        for (const char* f : {"sub1/Lektion01.vkd", "sub1/Lektion02.vkd", "sub1/Geschichte.fak"}) {
            QFile file(root.filePath(QString::fromUtf8(f)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QWidget window;
        window.resize(520, 330);
        auto* drives = new platform::DriveList(&window);
        auto* folders = new platform::FolderList(&window);
        auto* files = new platform::FileList(&window);
        // Drives on top left, folders beneath them, files down the right-hand side.
        drives->setGeometry(8, 8, 249, 24);
        folders->setGeometry(8, 36, 249, 286);
        files->setGeometry(264, 8, 249, 314);
        QPalette blue = window.palette();
        blue.setColor(QPalette::Base, QColor(69, 125, 201));
        blue.setColor(QPalette::Button, QColor(69, 125, 201));
        blue.setColor(QPalette::Text, Qt::white);
        blue.setColor(QPalette::ButtonText, Qt::white);
        for (QWidget* w : {static_cast<QWidget*>(drives), static_cast<QWidget*>(folders), static_cast<QWidget*>(files)})
            w->setPalette(blue);
        // "*.*" lists all three files of sub1 whatever their extension.
        files->setPattern(QStringLiteral("*.*"));
        platform::LinkedFileLists linked(drives, folders, files);
        // setFolder reports whether the folder was taken, so a failure stops here instead of
        // giving an empty picture.
        QVERIFY(linked.setFolder(root.filePath(QStringLiteral("sub1"))));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        shoot(&window, QStringLiteral("filelists"));
    }

    // Prints where the pictures went, once after all of them.
    void cleanupTestCase() { qInfo("pictures in %s", qPrintable(testutil::renderDir())); }
};

QTEST_MAIN(RenderWindows)
#include "renderwindows.moc"
