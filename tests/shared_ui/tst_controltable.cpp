// Windows built from control tables: the typed lookup that stops the program on
// a wrong name or type, the row flags, the kinds beyond labels and buttons,
// and the file panel with its kind buttons.

#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/Twips.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FilePanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace shared_ui;
using K = ControlKind;

namespace {

// What the child process started by lookupStopsTheProgram looks up.
const char* const LookupVariable = "CONTROLTABLE_LOOKUP";

// The rows give a geometry of left, top, width and height in twips. There is one row of every
// kind, with two array elements named through indexedName and one row marked Hidden. Every test
// calls this again, so each window gets its own rows.
QList<ControlRow> sampleRows()
{
    TextLook dark = textLook(11.25);
    dark.foreground = Qt::white;
    dark.background = QColor(0x43, 0x41, 0x42);
    TextLook blue = textLook(14.25);
    blue.foreground = QColor(72, 164, 232);
    blue.background = QColor(192, 192, 192);
    return {
        {K::Label, "Titel", {120, 120, 3000, 300}, "Titel", {}, textLook(9.75)},
        {K::TextBox, "Zähler", {120, 480, 735, 495}, "7", {}, textLook(14.25), RowFlag::ClickFocus},
        {K::TextBox, "Dateiname", {1200, 480, 3975, 405}, "unbenannt", "Dateinamen eingeben", dark},
        {K::TextArea, "VokabelInput(3)", {120, 1080, 6735, 3075}, "Zeile 1\nZeile 2", "Zusatztext", dark},
        {K::PushButton, indexedName("Schrift_setzen", 0), {7200, 120, 705, 645}, "LA", "Schriften",
         textLook(15.75, true)},
        {K::PushButton, indexedName("Schrift_setzen", 1), {7920, 120, 705, 645}, "LT", "Schriften",
         textLook(15.75, true)},
        {K::PicturePushButton, "WeiterEnde", {7200, 960, 1455, 570}, {}, " zur letzten Vokabel springen ",
         textLook(9.75), {}, ":/images/buttons/Punkte1.svg"},
        {K::ImageButton, "MyWeb", {8760, 960, 750, 750}, {}, " Webseite ", {}},
        {K::Frame, "Hilfe", {120, 9000, 3000, 2000}, " HILFE ", {}, {}, RowFlag::Hidden},
        {K::Line, "Line1(1)", {0, 5025, 9870, 30}, {}, {}, blue},
        {K::Line, "Haarlinie", {0, 5400, 9870, 1}, {}, {}, blue},
        {K::Shape, "Shape1", {0, 6000, 6135, 975}, {}, {}, blue},
    };
}

// The lookups the child process makes, each one wrong in its own way.
void lookUpWrongly(const QByteArray& how)
{
    // Every branch below must stop the child process. If a lookup returns, main reaches its return
    // 0 and the parent sees a normal exit.
    QWidget window;
    const Controls controls = buildControls(&window, sampleRows());
    if (how == "missing")
        controls.get<QLabel>(QStringLiteral("Titl"));
    else if (how == "wrongType")
        controls.get<QPushButton>(QStringLiteral("Titel"));
    else if (how == "missingElement")
        controls.get<QPushButton>(QStringLiteral("Schrift_setzen"), 4);
    else if (how == "missingWidget")
        controls.widget(QStringLiteral("Zaehler"));
}

// The widget's rendering is grabbed and one pixel is read, so the check covers what is painted and
// not just the palette.
QColor colourAt(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

} // namespace

class TestControlTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::initFonts(); }

    void lookupByNameAndType()
    {
        QWidget window;
        const Controls controls = buildControls(&window, sampleRows());
        QLabel* titel = controls.get<QLabel>("Titel");
        QCOMPARE(titel->text(), QString("Titel"));
        // A lookup through QWidget, whether by get or by widget, returns the same pointer, so a
        // base type of the made control is accepted.
        QCOMPARE(controls.get<QWidget>("Titel"), titel);
        QCOMPARE(controls.widget("Titel"), titel);
        // An array element is found by its base name and its index.
        QCOMPARE(controls.get<QPushButton>("Schrift_setzen", 1)->text(), QString("LT"));
        // The image button is found through QAbstractButton, a base class of the type the row
        // made.
        QCOMPARE(controls.get<QAbstractButton>("MyWeb"), window.findChild<platform::ImageButton*>("MyWeb"));
        QVERIFY(controls.contains("Line1(1)"));
        // "Line1(1)" is one whole name. Without the index, "Line1" does not exist.
        QVERIFY(!controls.contains("Line1"));

        // In table order, so a window can walk its controls as it made them.
        QStringList names;
        // Iteration yields pairs of name and widget, and each widget's objectName equals its name.
        for (const auto& [name, w] : controls) {
            QCOMPARE(w->objectName(), name);
            names << name;
        }
        QCOMPARE(names.size(), sampleRows().size());
        QCOMPARE(names.first(), QString("Titel"));
        QCOMPARE(names.last(), QString("Shape1"));
    }

    void lookupStopsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("misspelt name") << QByteArray("missing") << QStringList{"\"Titl\""};
        QTest::newRow("wrong type") << QByteArray("wrongType") << QStringList{"\"Titel\"", "QPushButton", "QLabel"};
        QTest::newRow("array element") << QByteArray("missingElement") << QStringList{"\"Schrift_setzen(4)\""};
        QTest::newRow("widget") << QByteArray("missingWidget") << QStringList{"\"Zaehler\""};
    }
    void lookupStopsTheProgram()
    {
        QFETCH(QByteArray, how);
        QFETCH(QStringList, said);
        // The test binary runs itself as a child with the lookup variable set, so main runs only
        // lookUpWrongly. The child must crash, and its error output must name the control, and for
        // a wrong type both the type asked for and the real type.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(LookupVariable, QString::fromLatin1(how));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // A crash is required, not merely a nonzero exit code.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString message = QString::fromUtf8(child.readAllStandardError());
        for (const QString& s : said)
            QVERIFY2(message.contains(s), qPrintable(message));
    }

    void rowFlags()
    {
        QWidget window;
        const Controls controls = buildControls(&window, sampleRows());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A row flagged Hidden stays hidden after the window is shown, while unflagged rows become
        // visible.
        QVERIFY(controls.widget("Hilfe")->isHidden());
        QVERIFY(controls.widget("Titel")->isVisible());
        // A counter takes the focus only on a click; other text boxes also by the keyboard.
        QCOMPARE(controls.widget("Zähler")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(controls.widget("Dateiname")->focusPolicy(), Qt::StrongFocus);
    }

    // Text boxes and text areas take their family, size and both colours from the look.
    void textBoxesAndAreas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text box") << "Dateiname";
        QTest::newRow("text area") << "VokabelInput(3)";
    }
    // Both rows use the dark look: Arial at 11.25 points, white text on 0x434142.
    void textBoxesAndAreas()
    {
        QFETCH(QString, name);
        QWidget window;
        window.resize(700, 500);
        const Controls controls = buildControls(&window, sampleRows());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* box = controls.widget(name);
        QCOMPARE(platform::fontFamilyName(box), QString("Arial"));
        QCOMPARE(box->font().pointSizeF(), 11.25);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(0x43, 0x41, 0x42));
        QVERIFY(!box->toolTip().isEmpty());
        // The point lies 8 pixels inside the right edge at half height, away from the text, so it
        // shows the painted background.
        QCOMPARE(colourAt(box, QPoint(box->width() - 8, box->height() / 2)), QColor(0x43, 0x41, 0x42));

        auto* area = controls.get<QPlainTextEdit>("VokabelInput(3)");
        QCOMPARE(area->toPlainText(), QString("Zeile 1\nZeile 2"));
        // The "\n" in the row's text splits it into two blocks.
        QCOMPARE(area->blockCount(), 2);
        // The area's geometry is exactly its row's twips converted to pixels.
        QCOMPARE(area->geometry(), platform::twipsRect(120, 1080, 6735, 3075));
    }

    void picturePushButton()
    {
        QWidget window;
        const Controls controls = buildControls(&window, sampleRows());
        auto* b = controls.get<QPushButton>("WeiterEnde");
        QVERIFY(!b->icon().isNull());
        // The picture at the SVG's own size (67 x 31), never stretched to the button.
        QCOMPARE(b->iconSize(), QSize(67, 31));
        // The picture button shows no text. Its tooltip, with the spaces around it trimmed,
        // becomes the accessible name.
        QCOMPARE(b->text(), QString());
        QCOMPARE(b->accessibleName(), QString("zur letzten Vokabel springen"));
        QCOMPARE(b->geometry(), platform::twipsRect(7200, 960, 1455, 570));
        QSignalSpy clicks(b, &QPushButton::clicked);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void linesAndShapes()
    {
        QWidget window;
        window.resize(700, 500);
        const Controls controls = buildControls(&window, sampleRows());
        QWidget* line = controls.widget("Line1(1)");
        // At 15 twips to a pixel, top 5025 gives 335, width 9870 gives 658 and height 30 gives 2.
        QCOMPARE(line->geometry(), QRect(0, 335, 658, 2));
        QCOMPARE(colourAt(line, QPoint(300, 1)), QColor(72, 164, 232));
        // Thinner than a pixel still shows as one.
        QCOMPARE(controls.widget("Haarlinie")->height(), 1);
        QWidget* shape = controls.widget("Shape1");
        QCOMPARE(shape->geometry(), platform::twipsRect(0, 6000, 6135, 975));
        // The shape is filled with its look's background, grey 192.
        QCOMPARE(colourAt(shape, QPoint(10, 10)), QColor(192, 192, 192));
    }

    // The lists lie where the setup puts them, in window twips; each kind button
    // sets its pattern and says which kind it was.
    void filePanel()
    {
        QTemporaryDir dir;
        // Three empty files are created, one for each pattern: a.vkd for the first kind button,
        // and b.fak and c.txt for the second.
        for (const char* name : {"a.vkd", "b.fak", "c.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TextLook listLook;
        listLook.foreground = Qt::white;
        listLook.background = QColor(69, 125, 201);
        const QList<ControlRow> rows = {
            filePanelRow("Dateiwahl", {120, 1320, 7575, 7770}, listLook),
            {K::ImageButton, "Taste_Sprachen(0)", {7920, 3720, 750, 750}, {}, "Sprachdateien", {}},
            {K::ImageButton, "Taste_Sprachen(1)", {8640, 3720, 750, 750}, {}, "Fakten", {}},
        };
        QWidget window;
        window.resize(800, 700);
        const Controls controls = buildControls(&window, rows);
        auto* panel = controls.get<FilePanel>("Dateiwahl");
        FilePanelSetup setup;
        setup.drives = {120, 1320, 3735, 360};
        setup.folders = {120, 1680, 3735, 5220};
        setup.files = {3960, 1320, 3735, 7770};
        setup.driveName = "Laufwerk_Save";
        // Each kind maps a button name to a pattern, and one pattern can join several with ";".
        setup.kinds = {{"Taste_Sprachen(0)", "*.vkd"}, {"Taste_Sprachen(1)", "*.fak;*.txt"}};
        // setup finds the kind buttons by name in the controls, so buildControls must run first.
        panel->setup(setup, controls);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* drives = window.findChild<platform::DriveList*>("Laufwerk_Save");
        auto* files = window.findChild<platform::FileList*>("DateienFeld");
        QVERIFY(drives && files && window.findChild<platform::FolderList*>("Verzeichnis"));
        QCOMPARE(files, panel->files());
        // Positions are mapped up to the window before comparing, because the setup rectangles are
        // in window twips even though the lists sit inside the panel.
        QCOMPARE(QRect(files->mapTo(&window, QPoint(0, 0)), files->size()), platform::twipsRect(3960, 1320, 3735, 7770));
        QCOMPARE(QRect(drives->mapTo(&window, QPoint(0, 0)), drives->size()), platform::twipsRect(120, 1320, 3735, 360));
        QCOMPARE(files->palette().color(QPalette::Base), QColor(69, 125, 201));
        QCOMPARE(files->palette().color(QPalette::Text), QColor(Qt::white));

        QSignalSpy folders(panel, &FilePanel::folderChanged);
        // A valid folder is taken in cleaned form and emits folderChanged once.
        QVERIFY(panel->setFolder(dir.path()));
        QCOMPARE(folders.size(), 1);
        QCOMPARE(panel->folder(), QDir::cleanPath(dir.path()));
        // A folder that does not exist is refused, and the current folder stays as it was.
        QVERIFY(!panel->setFolder(dir.filePath("fehlt")));
        QCOMPARE(panel->folder(), QDir::cleanPath(dir.path()));

        QSignalSpy kinds(panel, &FilePanel::kindChosen);
        auto listed = [files] {
            QStringList names;
            for (int i = 0; i < files->count(); ++i)
                names << files->item(i)->text();
            return names;
        };
        QTest::mouseClick(controls.widget("Taste_Sprachen(1)"), Qt::LeftButton);
        QCOMPARE(listed(), (QStringList{"b.fak", "c.txt"}));
        QTest::mouseClick(controls.widget("Taste_Sprachen(0)"), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{"a.vkd"});
        QCOMPARE(kinds.size(), 2);
        // kindChosen carries the index of the clicked kind in setup.kinds: 1 for the first click,
        // then 0.
        QCOMPARE(kinds.at(0).at(0).toInt(), 1);
        QCOMPARE(kinds.at(1).at(0).toInt(), 0);
        // A pattern set by the window itself is no kind choice.
        panel->setPattern("*.*");
        QCOMPARE(listed().size(), 3);
        QCOMPARE(kinds.size(), 2);
        // filePath joins the cleaned folder and the name, then converts the result to native
        // separators.
        QCOMPARE(panel->filePath("a.vkd"), QDir::toNativeSeparators(QDir::cleanPath(dir.path()) + "/a.vkd"));
    }

    // The client size counts a hidden frame where it shows, and leaves it where it was.
    void framesCountWhereTheyShow()
    {
        QWidget window;
        const Controls controls = buildControls(
            &window, {{K::Label, "Feld", {0, 0, 1500, 300}, "x", {}, textLook(9.75)},
                      {K::Frame, "Hilfe", {3000, 3000, 2250, 1500}, " HILFE ", {}, {}, RowFlag::Hidden}});
        // The frame is shown at 1500,300 twips with its size of 2250 × 1500. That gives a right
        // edge of 3750 twips (250 px) and a bottom of 1800 twips (120 px), both beyond the 200 ×
        // 100 px that 3000 × 1500 twips give.
        fixClientSizeWithFrames(&window, 3000, 1500, controls, {{"Hilfe", 1500, 300}});
        // Shown at 1500,300 its right edge is 250 px and its bottom 120 px.
        QVERIFY(window.width() >= 250 && window.width() <= 260);
        QVERIFY(window.height() >= 120 && window.height() <= 130);
        // The frame itself stays at its table position of 3000,3000 twips.
        QCOMPARE(controls.widget("Hilfe")->pos(), platform::twipsRect(3000, 3000, 0, 0).topLeft());
    }
};

// The same binary is both the test and the child of lookupStopsTheProgram. A non-empty lookup
// variable picks the child's role.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const QByteArray how = qgetenv(LookupVariable); !how.isEmpty()) {
        // Fonts are set up here as in initTestCase, because the child skips the test class.
        platform::initFonts();
        lookUpWrongly(how);
        return 0; // reached only when the lookup let a wrong name pass
    }
    TestControlTable test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_controltable.moc"
