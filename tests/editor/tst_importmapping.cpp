// Which field of a table or deck becomes which card field, as the learner
// says it before the import: the choice's logic with a recording view, and
// the dialog from the keyboard when a table is dropped on the editor.
#include "../common/RenderToPng.h"
#include "../common/TestCardSets.h"
#include "EditorTestProgram.h"

#include "editor/ImportMapping.h"
#include "editor/ImportMappingDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

using testutil::EditorTestProgram;
using F = cards::Field;

namespace {

struct RecordingMappingView : editor::ImportMappingView {
    QStringList names;
    QList<QStringList> notes;
    QStringList targets;
    QList<QStringList> choices = QList<QStringList>(5);
    QList<int> chosen = QList<int>(5, -1);
    QString proposal;
    bool takeEnabled = false;
    std::optional<bool> closed; // taken or not

    void showSource(const QStringList& n, const QList<QStringList>& rows) override
    {
        names = n;
        notes = rows;
    }
    void showTargets(const QStringList& t) override { targets = t; }
    void setChoices(int k, const QStringList& c) override { choices[k] = c; }
    void setChosen(int k, int index) override { chosen[k] = index; }
    void setProposal(const QString& text) override { proposal = text; }
    void setTakeEnabled(bool enabled) override { takeEnabled = enabled; }
    void close(bool taken) override { closed = taken; }
};

exchange::SourcePreview deck()
{
    exchange::SourcePreview p;
    p.names = {"Front", "Back", "IPA"};
    p.named = true;
    p.notes = {{"house", "Haus", "haʊs"}, {"to run", "laufen", "rʌn"}};
    return p;
}

// Card fields as the dialog lists them: Deutsch, Text für Deutsch, Vokabel,
// Text für die Vokabel, Aussprache.
enum Row { Deutsch, TextDeutsch, Vokabel, TextVokabel, Aussprache };

void drop(QWidget* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

} // namespace

class TestImportMapping : public QObject {
    Q_OBJECT
private slots:
    void logicShowsAndSwaps();
    void logicTakesOnlyWithAGermanWord();
    void dialogFromTheKeyboard_data();
    void dialogFromTheKeyboard();
    void dialogLooksRight();
};

void TestImportMapping::logicShowsAndSwaps()
{
    const exchange::SourcePreview p = deck();
    const exchange::FieldProposal proposal{{2, 1, 0, 0, 3}, "„Back“ sieht deutsch aus"};
    RecordingMappingView view;
    editor::ImportMapping mapping(view, p, proposal);
    mapping.load();
    QCOMPARE(view.names, (QStringList{"Front", "Back", "IPA"}));
    QCOMPARE(view.notes.value(1), (QStringList{"to run", "laufen", "rʌn"}));
    QCOMPARE(view.choices[Vokabel], (QStringList{"(keines)", "Front", "Back", "IPA"}));
    QCOMPARE(view.chosen, (QList<int>{2, 0, 1, 0, 3}));
    QCOMPARE(view.targets, (QStringList{"→ Vokabel", "→ Deutsch", "→ Aussprache"}));
    QCOMPARE(view.proposal, "Vorschlag: „Back“ sieht deutsch aus.");
    QVERIFY(view.takeEnabled);

    // "Front" for the German word: the two word fields change places.
    mapping.choose(Deutsch, 1);
    QCOMPARE(view.chosen, (QList<int>{1, 0, 2, 0, 3}));
    QCOMPARE(view.targets, (QStringList{"→ Deutsch", "→ Vokabel", "→ Aussprache"}));
    // A field given to an empty card field leaves its old one empty.
    mapping.choose(TextVokabel, 3);
    QCOMPARE(view.chosen, (QList<int>{1, 0, 2, 3, 0}));
    mapping.take();
    QCOMPARE(view.closed, std::optional<bool>(true));
    QCOMPARE(mapping.result(), std::optional<exchange::FieldChoice>(exchange::FieldChoice{1, 2, 0, 3, 0}));
}

void TestImportMapping::logicTakesOnlyWithAGermanWord()
{
    const exchange::SourcePreview p = deck();
    const exchange::FieldProposal proposal{{1, 2, 0, 0, 0}, ""};
    RecordingMappingView view;
    editor::ImportMapping mapping(view, p, proposal);
    mapping.load();
    QCOMPARE(view.proposal, QString());
    mapping.choose(Deutsch, 0);
    QVERIFY(!view.takeEnabled);
    mapping.take();
    QVERIFY(!view.closed);
    QVERIFY(!mapping.result());
    mapping.choose(Deutsch, 2); // "Back": was the foreign word's, which goes empty
    QCOMPARE(view.chosen, (QList<int>{2, 0, 0, 0, 0}));
    QVERIFY(view.takeEnabled);
    mapping.cancel();
    QCOMPARE(view.closed, std::optional<bool>(false));
    QVERIFY(!mapping.result());
}

// A table with the English word first dropped on the editor: the dialog
// proposes the German column; the learner takes it with Return, changes it
// from the keyboard first, or cancels with Escape.
void TestImportMapping::dialogFromTheKeyboard_data()
{
    QTest::addColumn<QString>("keys"); // R Return, E Escape, D Alt+D then Down, T Tab
    QTest::addColumn<QString>("german"); // card 1's German word; empty: not imported
    QTest::addColumn<QString>("foreign");
    QTest::newRow("Return takes the proposal") << "R" << "Haus" << "house";
    QTest::newRow("Escape cancels") << "E" << "" << "";
    QTest::newRow("German word changed by its access key") << "DR" << "house" << "Haus";
    QTest::newRow("Tab to the buttons, Return on the cancel button") << "TTTTTTR" << "" << "";
}

void TestImportMapping::dialogFromTheKeyboard()
{
    QFETCH(QString, keys);
    QFETCH(QString, german);
    QFETCH(QString, foreign);
    QTemporaryDir dir;
    const QString path = dir.filePath("Englisch Grundwortschatz.tsv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("house\tHaus\nthe dog\tder Hund\nbeautiful\tsch\xc3\xb6n\n");
    }
    EditorTestProgram p;
    p.state.set = testutil::makeCardSet(2, {"eigen %1", {}, "own %1"}, "Eigen");
    bool shown = false;
    QStringList seen;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = qobject_cast<editor::ImportMappingDialog*>(dlg);
        QVERIFY(d);
        shown = true;
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d)); // the keyboard goes to it
        QCOMPARE(focused(), d->controls().widget("Feldwahl(0)"));
        QCOMPARE(d->controls().get<QComboBox>("Feldwahl", 0)->currentText(), "Spalte 2");
        QCOMPARE(d->controls().get<QComboBox>("Feldwahl", 2)->currentText(), "Spalte 1");
        auto* table = d->controls().get<QTableWidget>("Vorschau");
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 1)->text(), "schön");
        for (const QChar k : keys) {
            if (k == 'R')
                QTest::keyClick(focused(), Qt::Key_Return);
            else if (k == 'E')
                QTest::keyClick(focused(), Qt::Key_Escape);
            else if (k == 'T')
                QTest::keyClick(focused(), Qt::Key_Tab);
            else if (k == 'D') {
                QTest::keyClick(focused(), Qt::Key_D, Qt::AltModifier);
                QCOMPARE(focused(), d->controls().widget("Feldwahl(0)"));
                QTest::keyClick(focused(), Qt::Key_Up); // "Spalte 1"
                QCOMPARE(d->controls().get<QComboBox>("Feldwahl", 2)->currentText(), "Spalte 2");
            }
            if (k == 'T')
                seen << focused()->objectName();
        }
    });
    drop(p.window.get(), path);
    QVERIFY(shown);
    if (keys.contains('T'))
        QCOMPARE(seen, (QStringList{"Feldwahl(1)", "Feldwahl(2)", "Feldwahl(3)", "Feldwahl(4)", "Übernehmen", "Abbrechen"}));
    if (german.isEmpty()) {
        QCOMPARE(p.state.set.cardCount, 2); // the set as it was
        QCOMPARE(p.stored(1, F::GermanWord), "eigen 1");
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
        return;
    }
    QCOMPARE(p.state.set.cardCount, 3);
    QCOMPARE(p.stored(1, F::GermanWord), german);
    QCOMPARE(p.stored(1, F::ForeignWord), foreign);
    QCOMPARE(p.text("SPRache_Feld"), "Englisch"); // from the table's name
}

// The dialog as the learner sees it: German texts, nothing cut off.
void TestImportMapping::dialogLooksRight()
{
    exchange::SourcePreview p = deck();
    p.notes.push_back({"the dog", "der Hund", "dɒɡ"});
    p.notes.push_back({"beautiful", "schön", "ˈbjuːtɪfʊl"});
    const exchange::FieldProposal proposal = exchange::proposeFields(p);
    editor::ImportMappingDialog dialog(p, proposal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const auto& [name, w] : dialog.controls()) {
        QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(name));
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
        if (auto* button = qobject_cast<QPushButton*>(w))
            QVERIFY2(button->sizeHint().width() <= button->width() + 8, qPrintable(name));
    }
    auto* proposalLabel = dialog.controls().get<QLabel>("Vorschlag");
    QCOMPARE(proposalLabel->text(), "Vorschlag: „Back“ sieht deutsch aus.");
    QVERIFY(proposalLabel->heightForWidth(proposalLabel->width()) <= proposalLabel->height());
    QVERIFY(!testutil::renderToPng(&dialog, "wortwerk_import_felder").isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.result());
}

QTEST_MAIN(TestImportMapping)
#include "tst_importmapping.moc"
