// The button image store: every name of the three stores at its size, the
// pressed pictures, the pointer images as cursors, the looks it gives an
// image button, and a sheet of all pictures for a person to look at.

#include "common/RenderToPng.h"
#include "images/SvgRender.h"
#include "platform/ImageButton.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/SvgPicture.h"

#include <QApplication>
#include <QDirIterator>
#include <QPainter>
#include <QResource>
#include <QSet>
#include <QtTest>

using shared_ui::ButtonImageStore;

namespace {

using Kind = ButtonImageStore::Kind;

// A family groups names drawn at one size. Each pair base stands for two store names, and each
// single stands for one.
struct Family {
    QSize size;
    QStringList pairs;   // base names of "_normal" / "_gedrückt" pairs
    QStringList singles; // names without a pressed partner, or of the other naming
};

// These sizes are in device-independent pixels, as compared in everyNameResolvesAtItsSize.
const QSize Round(50, 50), Oval(107, 62), Switch(40, 40), Header(540, 33), Pen(54, 36), Pointer(32, 32),
    Light(50, 50), Letter(33, 33), Dots(67, 31), FieldArrow(30, 31);

// Every test that walks the stores reads its expected names from this function, so a name added to
// a store must also be added here or the exact count fails.
QList<Family> familiesOf(Kind kind)
{
    const QStringList hands = {"Hand0", "Hand1", "Hand2", "Hand3", "Hand4"};
    const QStringList lights = {"Ampel_rot", "Ampel_gelb", "Ampel_grün", "Ampel_aus"};
    switch (kind) {
    case Kind::Learners:
        return {
            {Round,
             {"Abbrechen", "arrow_down", "arrow_up", "Deutsch", "Ein_Fenster", "Englisch", "Fakten", "Französisch",
              "Hilfe", "Hilfe1", "Hilfe2", "Info", "Italienisch", "Ja", "Nein", "NL", "OK", "Optionen",
              "ProgrammEnde", "Save", "Spanisch", "Sprache", "Sprache1", "Sprache2", "Sprache3", "SpracheX", "Text",
              "TonEin", "Vokabeln", "Web", "wenden", "Zwei_Fenster"},
             {"OK_ESC_up", "OK_ESC_down"}},
            {Oval, {"Alle", "Alle_w", "drehen", "drehen2", "nächste", "raus", "öffnen"}, {"Oval_leer"}},
            // Besides the one switch pair, the first and the last card's own switches.
            {Switch, {"Schalter", "Schalter_Anfang", "Schalter_Ende"}, {}},
            {Header, {}, {"Kopf1", "Kopf2"}},
            {Pen, {}, {"Stift_schreibt", "Stift_ruht"}},
            {Pointer, {}, hands + QStringList{"Hand_zeigt", "Hand_greift"}},
            {Light, {}, lights},
            {Dots, {}, {"Punkte1", "Punkte2"}},
            {Letter, {}, {"D", "S", "E", "F", "I", "X"}},
        };
    case Kind::Editor:
        return {
            {Round,
             {"Abbrechen", "arrow_down", "arrow_up", "Ein_Fenster", "Hilfe", "Hilfe1", "Hilfe2", "Info", "Ja",
              "Nein", "OK", "Optionen", "ProgrammEnde", "Save", "Sprache1", "Sprache2", "Sprache3", "SpracheX",
              "Text", "TonEin", "Vokabeln", "Web", "wenden", "Zwei_Fenster"},
             {"OK_ESC_up", "OK_ESC_down"}},
            {Oval, {"Alle", "Alle_w", "drehen", "nächste", "raus", "öffnen"}, {"Sichern_normal", "sichern_gedrückt"}},
            {Switch, {"Schalter"}, {}},
            {Header, {}, {"Kopf1", "Kopf2"}},
            {Pen, {}, {"Stift_schreibt", "Stift_ruht"}},
            {Pointer, {}, hands},
            {Light, {}, lights},
            {FieldArrow, {}, {"Arrow_an", "Arrow_aus"}},
        };
    case Kind::Editor2:
        return {{Round, {"E", "F", "Sp", "I", "P", "Sw", "NL", "Dä", "D", "Sprache", "Fakten", "Dateien"}, {}}};
    }
    return {};
}

// Editor2 breaks out of the switch into the final return, so every path returns a store.
ButtonImageStore& storeOf(Kind kind)
{
    switch (kind) {
    case Kind::Learners: return ButtonImageStore::learners();
    case Kind::Editor: return ButtonImageStore::editor();
    case Kind::Editor2: break;
    }
    return ButtonImageStore::editor2();
}

const char* kindName(Kind kind)
{
    return kind == Kind::Learners ? "learners" : kind == Kind::Editor ? "editor" : "editor2";
}

// Share of pixels that are not fully transparent.
double coverage(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    return double(opaque) / (image.width() * image.height());
}

// Converting to ARGB32 makes pixel reads and image comparisons independent of the pixmap's native
// format.
QImage imageOf(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

const QList<Kind> AllKinds = {Kind::Learners, Kind::Editor, Kind::Editor2};

} // namespace

class TestImageStore : public QObject {
    Q_OBJECT
private slots:
    void storesHoldExactlyTheirNames_data();
    void storesHoldExactlyTheirNames();
    void everyNameResolvesAtItsSize_data();
    void everyNameResolvesAtItsSize();
    void pressedDiffersFromNormal_data();
    void pressedDiffersFromNormal();
    void unknownNameGivesEmptyPicture();
    void pointerImagesAreCursorsWithFingertipHotSpots_data();
    void pointerImagesAreCursorsWithFingertipHotSpots();
    void buttonLooksFollowTheMouse();
    void languageButtonsTakeTheEditorsPointers();
    void storeIsNoWindow();
    void bakedPicturesAreTheDrawingOfEverySvg();
    void damagedBakedPictureIsRefused_data();
    void damagedBakedPictureIsRefused();
    void renderSheet();
};

void TestImageStore::storesHoldExactlyTheirNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    // The learners count is 32 round pairs (64) + 2 + 7 oval pairs (14) + 1 + 3 switch pairs (6) +
    // 2 + 2 + 7 + 4 + 2 + 6 = 110. The editor count is 48 + 2 + 12 + 2 + 2 + 2 + 2 + 5 + 4 + 2 =
    // 81, and editor2 has 12 pairs, which is 24.
    QTest::newRow("learners") << int(Kind::Learners) << 110; // 106, and the switches of first and last
    QTest::newRow("editor") << int(Kind::Editor) << 81;
    QTest::newRow("editor2") << int(Kind::Editor2) << 24;
}

void TestImageStore::storesHoldExactlyTheirNames()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QSet<QString> expected;
    for (const Family& f : familiesOf(Kind(kind))) {
        for (const QString& b : f.pairs)
            expected << b + "_normal" << b + "_gedrückt";
        for (const QString& s : f.singles)
            expected << s;
    }
    // The expected set is counted first, so a name listed twice in familiesOf cannot hide in the
    // set.
    QCOMPARE(expected.size(), count);
    const QStringList names = storeOf(Kind(kind)).names();
    QCOMPARE(names.size(), count);
    QCOMPARE(QSet<QString>(names.begin(), names.end()), expected);

    // No two names of one store differ only in case.
    QSet<QString> folded;
    // Folded names must stay distinct, so no two names in one store differ only in letter case.
    for (const QString& n : names)
        folded << n.toCaseFolded();
    QCOMPARE(folded.size(), count);
}

void TestImageStore::everyNameResolvesAtItsSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (Kind kind : AllKinds) {
        for (const Family& f : familiesOf(kind)) {
            QStringList names = f.singles;
            for (const QString& b : f.pairs)
                names << b + "_normal" << b + "_gedrückt";
            for (const QString& n : names)
                QTest::addRow("%s %s", kindName(kind), qPrintable(n)) << int(kind) << n << f.size;
        }
    }
}

void TestImageStore::everyNameResolvesAtItsSize()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const ButtonImageStore& store = storeOf(Kind(kind));
    QVERIFY(store.contains(name));
    const QPixmap pm = store.Get(name);
    QVERIFY(!pm.isNull());
    // The logical size is compared, so a pixmap drawn for a denser display still matches.
    QCOMPARE(pm.deviceIndependentSize().toSize(), size);
    // Something was drawn, and not a full opaque square of nothing but one colour.
    const QImage image = imageOf(pm);
    // More than 8% of the pixels must have some opacity.
    QVERIFY2(coverage(image) > 0.08, "picture is (nearly) empty");
    QSet<QRgb> colours;
    // Every second pixel is sampled, and the scan stops once three colours are found.
    for (int y = 0; y < image.height() && colours.size() < 3; y += 2)
        for (int x = 0; x < image.width() && colours.size() < 3; x += 2)
            colours << image.pixel(x, y);
    QVERIFY(colours.size() >= 3);
}

void TestImageStore::pressedDiffersFromNormal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    for (Kind kind : AllKinds)
        for (const Family& f : familiesOf(kind))
            for (const QString& b : f.pairs)
                QTest::addRow("%s %s", kindName(kind), qPrintable(b)) << int(kind) << b + "_normal" << b + "_gedrückt";
    // These pairs follow the other naming and sit among the singles, so they are added by hand.
    QTest::newRow("OK_ESC") << int(Kind::Learners) << "OK_ESC_up" << "OK_ESC_down";
    QTest::newRow("sichern") << int(Kind::Editor) << "Sichern_normal" << "sichern_gedrückt";
    QTest::newRow("Kopf") << int(Kind::Learners) << "Kopf1" << "Kopf2";
}

void TestImageStore::pressedDiffersFromNormal()
{
    QFETCH(int, kind);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    const ButtonImageStore& store = storeOf(Kind(kind));
    const QImage n = imageOf(store.Get(normal));
    const QImage p = imageOf(store.Get(pressed));
    QCOMPARE(n.size(), p.size());
    // A pressed picture is darker on the whole, not just different.
    auto brightness = [](const QImage& img) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) > 128) {
                    sum += qGray(c);
                    ++count;
                }
            }
        return count ? sum / count : 0.0;
    };
    QVERIFY(n != p);
    // The pressed picture must be at least 3 grey levels darker on average.
    QVERIFY2(brightness(p) < brightness(n) - 3, "pressed picture is not darker");
}

void TestImageStore::unknownNameGivesEmptyPicture()
{
    const ButtonImageStore& store = ButtonImageStore::learners();
    // Each unknown lookup logs a warning. ignoreMessage expects it, so a missing warning fails the
    // test as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown picture.*Gibt_es_nicht"));
    QVERIFY(store.Get("Gibt_es_nicht").isNull());
    QVERIFY(!store.contains("Gibt_es_nicht"));
    // Names are exact: another case or a missing umlaut is another name.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown picture"));
    QVERIFY(store.Get("ok_normal").isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown picture"));
    QVERIFY(store.Get("OK_gedruckt").isNull());
    // The editor's second store holds only its language and kind buttons.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown picture"));
    QVERIFY(ButtonImageStore::editor2().Get("Hand2").isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown picture"));
    // The cursor for an unknown name falls back to the arrow and warns like Get does.
    QCOMPARE(store.cursor("Gibt_es_nicht").shape(), Qt::ArrowCursor);
}

void TestImageStore::pointerImagesAreCursorsWithFingertipHotSpots_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    for (const char* n : {"Hand0", "Hand1", "Hand2", "Hand3", "Hand4", "Hand_zeigt", "Hand_greift"})
        QTest::addRow("learners %s", n) << int(Kind::Learners) << QString(n);
    for (const char* n : {"Hand2", "Hand3"})
        QTest::addRow("editor %s", n) << int(Kind::Editor) << QString(n);
}

void TestImageStore::pointerImagesAreCursorsWithFingertipHotSpots()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    const QCursor c = storeOf(Kind(kind)).cursor(name);
    QCOMPARE(c.shape(), Qt::BitmapCursor);
    QCOMPARE(c.pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    const QPoint hot = c.hotSpot();
    QVERIFY(QRect(0, 0, 32, 32).contains(hot));
    // The hot spot lies on the drawing (the fingertip), not in empty space.
    const QImage image = imageOf(c.pixmap());
    const qreal dpr = c.pixmap().devicePixelRatio();
    bool onDrawing = false;
    // The search covers a 5 × 5 neighbourhood around the hot spot, scaled by the pixmap's ratio
    // into image pixels.
    for (int dy = -2; dy <= 2 && !onDrawing; ++dy)
        for (int dx = -2; dx <= 2 && !onDrawing; ++dx) {
            const QPoint p = (QPointF(hot + QPoint(dx, dy)) * dpr).toPoint();
            onDrawing = image.rect().contains(p) && qAlpha(image.pixel(p)) > 128;
        }
    QVERIFY2(onDrawing, qPrintable(QString("hot spot %1,%2 is off the hand").arg(hot.x()).arg(hot.y())));
    // The same cursor again (made once, then kept).
    QCOMPARE(storeOf(Kind(kind)).cursor(name).hotSpot(), hot);
}

void TestImageStore::buttonLooksFollowTheMouse()
{
    const ButtonImageStore& store = ButtonImageStore::learners();
    QWidget window;
    auto* button = new platform::ImageButton(&window);
    button->setGeometry(10, 10, 50, 50);
    // withPointers is left at its default here. As the second button below shows, only false
    // leaves the pointer unchanged.
    shared_ui::setButtonLooks(button, store, "OK_normal", "OK_gedrückt");
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage normal = imageOf(store.Get("OK_normal"));
    const QImage pressed = imageOf(store.Get("OK_gedrückt"));
    const QImage hand2 = imageOf(store.cursor("Hand2").pixmap());
    const QImage hand3 = imageOf(store.cursor("Hand3").pixmap());
    QCOMPARE(imageOf(button->picture()), normal);

    // While the button is pressed it shows the pressed picture and Hand3. Release brings back the
    // normal picture and Hand2 and counts one click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(imageOf(button->picture()), pressed);
    QCOMPARE(imageOf(button->cursor().pixmap()), hand3);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(imageOf(button->picture()), normal);
    QCOMPARE(imageOf(button->cursor().pixmap()), hand2);
    QCOMPARE(clicks.size(), 1);

    // withPointers false leaves the pointer the button has.
    auto* quiet = new platform::ImageButton(&window);
    quiet->setGeometry(70, 10, 50, 50);
    quiet->setCursor(Qt::IBeamCursor);
    shared_ui::setButtonLooks(quiet, store, "Abbrechen_normal", "Abbrechen_gedrückt", false);
    QTest::mousePress(quiet, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(imageOf(quiet->picture()), imageOf(store.Get("Abbrechen_gedrückt")));
    QCOMPARE(quiet->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseRelease(quiet, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(quiet->cursor().shape(), Qt::IBeamCursor);
}

void TestImageStore::languageButtonsTakeTheEditorsPointers()
{
    // The second store has no pointer images; its buttons still get Hand3 / Hand2.
    auto* button = new platform::ImageButton;
    // The button has no parent, so owner deletes it when the test ends.
    std::unique_ptr<platform::ImageButton> owner(button);
    button->resize(50, 50);
    shared_ui::setButtonLooks(button, ButtonImageStore::editor2(), "Dä_normal", "Dä_gedrückt");
    QCOMPARE(imageOf(button->picture()), imageOf(ButtonImageStore::editor2().Get("Dä_normal")));
    // The pointer comes from the editor store's Hand2, because editor2 holds no pointer images.
    QCOMPARE(imageOf(button->cursor().pixmap()), imageOf(ButtonImageStore::editor().cursor("Hand2").pixmap()));
}

void TestImageStore::storeIsNoWindow()
{
    // The stores are plain data: creating them opens no window that could keep
    // the program alive once its main window is closed.
    const int before = QApplication::topLevelWidgets().size();
    const int windowsBefore = QGuiApplication::topLevelWindows().size();
    ButtonImageStore::learners().Get("OK_normal");
    ButtonImageStore::editor().Get("OK_normal");
    ButtonImageStore::editor2().Get("D_normal");
    QCOMPARE(QApplication::topLevelWidgets().size(), before);

    QCOMPARE(QGuiApplication::topLevelWindows().size(), windowsBefore);

    // Closing the only window ends the event loop although the stores live on.
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    bool timedOut = false;
    // The window closes as soon as the loop runs. exec returns 0 only if closing the last window
    // ended the loop, while the 5-second timer would exit with 1.
    QTimer::singleShot(0, &main, &QWidget::close);
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        qApp->exit(1);
    });
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(!timedOut);
}

// The programs show the pictures the build drew; they must be exactly what the
// SVG gives now, for every picture, and no SVG may be without one.
void TestImageStore::bakedPicturesAreTheDrawingOfEverySvg()
{
    int seen = 0;
    // Every SVG under :/images is checked, including those in subfolders.
    for (QDirIterator it(":/images", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString svg = it.next();
        // mid(9) drops ":/images/". For example, ":/images/windows/EndeTuer.svg" becomes
        // ":/baked/windows/EndeTuer.svg.px".
        const QResource baked(":/baked/" + svg.mid(9) + ".px");
        QVERIFY2(baked.isValid(), qPrintable(svg + " was not drawn at the build"));
        // The resource must be stored uncompressed so that data() gives the packed bytes directly.
        QVERIFY2(baked.compressionAlgorithm() == QResource::NoCompression, qPrintable(svg));
        const QImage fromBuild = images::unpackPicture(QByteArrayView(baked.data(), baked.size()));
        const QImage now = images::renderSvg(svg, 1.0);
        QVERIFY2(!now.isNull(), qPrintable(svg));
        QVERIFY2(fromBuild == now, qPrintable(svg + " differs from its drawing at the build"));
        ++seen;
    }
    // More than 100 pictures must be seen, so an empty search cannot pass.
    QVERIFY(seen > 100);
    // What the windows get is that picture on a plain display and the SVG
    // drawn for the display's density on any other.
    const qreal dpr = qApp->devicePixelRatio();
    const QPixmap shown = shared_ui::drawPicture(":/images/windows/EndeTuer.svg");
    // The shown picture must equal the SVG drawn at the application's pixel ratio, while its
    // logical size stays the size drawn at ratio 1.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             images::renderSvg(":/images/windows/EndeTuer.svg", dpr));
    QCOMPARE(shown.deviceIndependentSize(), QSizeF(images::renderSvg(":/images/windows/EndeTuer.svg", 1.0).size()));
}

void TestImageStore::damagedBakedPictureIsRefused_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("flipAt");
    // A positive cut chops that many bytes from the end, a negative cut keeps only the first 16
    // bytes, and flipAt XORs one byte with 0x7f. Any change must make unpackPicture refuse the
    // data.
    QTest::newRow("whole") << 0 << -1;
    QTest::newRow("cut off") << 5 << -1;
    QTest::newRow("header only") << -1 << -1;
    QTest::newRow("other byte order") << 0 << 4;
    QTest::newRow("other magic") << 0 << 0;
    QTest::newRow("too wide") << 0 << 11;
}

void TestImageStore::damagedBakedPictureIsRefused()
{
    QFETCH(int, cut);
    QFETCH(int, flipAt);
    QImage img(3, 2, QImage::Format_ARGB32_Premultiplied);
    // Each colour component is at most the alpha of 40, so the value is a valid premultiplied
    // pixel and the untouched row can compare equal after the round trip.
    img.fill(qRgba(10, 20, 30, 40));
    QByteArray bytes = images::packPicture(img);
    if (cut > 0)
        bytes.chop(cut);
    if (cut < 0)
        bytes.truncate(16);
    if (flipAt >= 0)
        bytes[flipAt] = char(bytes[flipAt] ^ 0x7f);
    const QImage back = images::unpackPicture(bytes);
    // The result is null exactly when the bytes were cut or flipped. Otherwise it must equal the
    // source image.
    QCOMPARE(back.isNull(), cut != 0 || flipAt >= 0);
    if (!back.isNull())
        QCOMPARE(back, img);
}

void TestImageStore::renderSheet()
{
    // All pictures of each store, a pair's normal and pressed look side by side.
    for (Kind kind : AllKinds) {
        const ButtonImageStore& store = storeOf(kind);
        struct Cell {
            QString label;
            QPixmap a, b;
        };
        QList<Cell> cells;
        for (const Family& f : familiesOf(kind)) {
            for (const QString& base : f.pairs)
                cells.append({base, store.Get(base + "_normal"), store.Get(base + "_gedrückt")});
            for (int i = 0; i < f.singles.size(); ++i) {
                const QString& s = f.singles[i];
                // These three singles are paired with the single that follows them in their
                // family, which familiesOf keeps right after them.
                if (s == "OK_ESC_up" || s == "Sichern_normal" || s == "Kopf1") {
                    cells.append({s + " / " + f.singles[i + 1], store.Get(s), store.Get(f.singles[i + 1])});
                    ++i;
                } else {
                    cells.append({s, store.Get(s), {}});
                }
            }
        }
        const int cols = 5, cellW = 250, cellH = 110;
        // The number of sheet rows is the cell count rounded up to whole rows of 5. For example,
        // 12 cells give (12 + 4) / 5 = 3 rows, 330 px tall.
        QImage sheet(cols * cellW, ((cells.size() + cols - 1) / cols) * cellH, QImage::Format_ARGB32);
        sheet.fill(QColor(224, 224, 224));
        QPainter p(&sheet);
        p.setFont(QFont("DejaVu Sans", 8));
        for (int i = 0; i < cells.size(); ++i) {
            const QPoint at((i % cols) * cellW + 6, (i / cols) * cellH + 6);
            const Cell& c = cells[i];
            QSize sa = c.a.deviceIndependentSize().toSize();
            QSize sb = c.b.deviceIndependentSize().toSize();
            // Only the 540-wide header pictures are wider than 120.
            if (sa.width() > 120) { // the header strips: one above the other, scaled down
                p.drawPixmap(QRect(at, QSize(238, 15)), c.a);
                p.drawPixmap(QRect(at + QPoint(0, 22), QSize(238, 15)), c.b);
            } else {
                p.drawPixmap(QRect(at, sa), c.a);
                if (!c.b.isNull())
                    p.drawPixmap(QRect(at + QPoint(sa.width() + 8, 0), sb), c.b);
            }
            p.setPen(Qt::black);
            // The label goes 88 px down, below the tallest picture that is not a header (62 px).
            p.drawText(at.x(), at.y() + 88, c.label);
        }
        p.end();
        // saveRender must return a non-empty result for every store's sheet.
        QVERIFY(!testutil::saveRender(sheet, QString("imagestore-%1").arg(kindName(kind))).isEmpty());
    }
}

QTEST_MAIN(TestImageStore)
#include "tst_imagestore.moc"
