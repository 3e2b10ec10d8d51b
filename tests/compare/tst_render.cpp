// Pictures of the compare window for a person to look at. With VOKABEL_SHOT_DIR
// set, the shots are saved there as PNG files.

#include "AlleFixture.h"

#include <QDir>

using fixture::Program;

namespace {

// Builds the set every shot uses: makeSet gives three cards with font code "LA" and a long title,
// and the second card (index 1) is then filled with full German and English words, texts and
// phonetics so the shots show filled fields rather than the short test contents.
cards::CardSet sampleSet()
{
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

} // namespace

class TestRender : public QObject {
    Q_OBJECT

    static void shoot(QWidget* w, const QString& name)
    {
        // Grabs what the widget paints. Every shot is checked, and it is written only when the
        // directory is set.
        const QPixmap shot = w->grab();
        QVERIFY(!shot.isNull());
        // The size is compared in device-independent pixels, so on a screen with a device pixel
        // ratio above 1 the larger pixmap still matches the widget's logical size.
        QCOMPARE(shot.deviceIndependentSize().toSize(), w->size());
        const QByteArray dir = qgetenv("VOKABEL_SHOT_DIR");
        // An empty or unset variable means the shot is only checked, not saved; a failed save, for
        // example to a missing directory, fails the test.
        if (!dir.isEmpty())
            QVERIFY(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
    }

private slots:
    void card()
    {
        Program p;
        p.start(sampleSet());
        shoot(p.window.get(), QStringLiteral("alle_card.png"));
    }

    void leftCover()
    {
        Program p;
        p.start(sampleSet());
        // Abdeckung_Button(1) is the button captioned "&L", so this shot shows the left cover over
        // the foreign face.
        p.click(QStringLiteral("Abdeckung_Button(1)"));
        shoot(p.window.get(), QStringLiteral("alle_cover_left.png"));
    }

    void helpFrame()
    {
        Program p;
        p.start(sampleSet());
        // The shot shows the help frame lying over the card controls.
        p.click(QStringLiteral("HilfeTaste"));
        shoot(p.window.get(), QStringLiteral("alle_help.png"));
    }

    void noSet()
    {
        Program p;
        // No set is loaded, so the shot shows the placeholder texts of the empty window.
        p.startWithoutSet();
        shoot(p.window.get(), QStringLiteral("alle_start_no_set.png"));
    }
};

QTEST_MAIN(TestRender)
#include "tst_render.moc"
