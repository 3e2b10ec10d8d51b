/*
 * Shows the field mapping as a fixed-size modal dialog and acts as ImportMapping's view. The
 * controls come from a control table in which geometry is given in twips. The constructor wires
 * each combo box and button to m_mapping and then calls load(), which calls back into the view
 * methods below to fill the table, the choices and the proposal. Results travel back through
 * close(), which ends the modal loop; chooseImportFields reads the result after that loop has
 * returned.
 */
#include "editor/ImportMappingDialog.h"

#include "editor/EditorView.h"
#include "platform/System.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace editor {

namespace {

// Dialog size in twips, which are converted to pixels by platform::twipsSize.
constexpr int Width = 9600;
constexpr int Height = 7140;
// Vertical distance between the card-field rows: row k sits at 3600 + k·450, so the last row (k =
// 4) begins at 5400, ends at 5790 and stays above the proposal label at 5910.
constexpr int RowStep = 450;

// The card fields' labels, with the letter Alt takes to their choice.
const QStringList FieldLabels = {QStringLiteral("&Deutsch:"), QStringLiteral("T&ext für Deutsch:"),
                                 QStringLiteral("&Vokabel:"), QStringLiteral("Te&xt für die Vokabel:"),
                                 QStringLiteral("&Aussprache:")};

QList<shared_ui::ControlRow> mappingControls()
{
    using shared_ui::ControlKind;
    using shared_ui::textLook;
    const shared_ui::TextLook text = textLook(9.75);
    const shared_ui::TextLook beside = textLook(9.75, false, Qt::AlignLeft | Qt::AlignVCenter); // a choice's label
    QList<shared_ui::ControlRow> rows = {
        {ControlKind::Label, QStringLiteral("Erklärung"), {240, 120, 9120, 420},
         QStringLiteral("Welches Feld der Quelle wird welches Feld der Karte? Die ersten Notizen:"), {}, text},
        {ControlKind::Custom, QStringLiteral("Vorschau"), {240, 540, 9120, 2880}, {}, {}, text, {}, {},
         [](QWidget* parent, const shared_ui::ControlRow&) {
             // The preview is read-only and selects whole rows. Tab leaves it instead of moving
             // between cells, and there is no row-number column.
             auto* table = new QTableWidget(parent);
             table->setEditTriggers(QAbstractItemView::NoEditTriggers);
             table->setTabKeyNavigation(false); // Tab goes on to the choices
             table->setSelectionBehavior(QAbstractItemView::SelectRows);
             table->setWordWrap(false);
             table->verticalHeader()->setVisible(false);
             table->setAccessibleName(QStringLiteral("Die ersten Notizen der Quelle"));
             return table;
         }},
    };
    for (int k = 0; k < 5; ++k) {
        // The labels and the combo boxes are registered under indexed names, and the constructor
        // looks them up by the same name and k.
        rows.append({ControlKind::Label, shared_ui::indexedName(QStringLiteral("Kartenfeld"), k),
                     {240, 3600 + k * RowStep, 2520, 390}, FieldLabels[k], {}, beside});
        rows.append({ControlKind::Custom, shared_ui::indexedName(QStringLiteral("Feldwahl"), k),
                     {2880, 3600 + k * RowStep, 4200, 390}, {}, {}, text, {}, {},
                     [](QWidget* parent, const shared_ui::ControlRow&) { return new QComboBox(parent); }});
    }
    rows.append({ControlKind::Label, QStringLiteral("Vorschlag"), {240, 5910, 9120, 480}, {}, {}, text});
    rows.append({ControlKind::PushButton, QStringLiteral("Übernehmen"), {5280, 6540, 1920, 450},
                 QStringLiteral("Über&nehmen"), QStringLiteral("Die Karten so einlesen"), text});
    rows.append({ControlKind::PushButton, QStringLiteral("Abbrechen"), {7440, 6540, 1920, 450},
                 QStringLiteral("Abbrechen"), QStringLiteral("Nichts einlesen"), text});
    return rows;
}

} // namespace

ImportMappingDialog::ImportMappingDialog(const exchange::SourcePreview& preview,
                                         const exchange::FieldProposal& proposal, QWidget* parent)
    : QDialog(parent), m_mapping(*this, preview, proposal)
{
    setObjectName(QStringLiteral("ImportFelder"));
    setWindowTitle(QStringLiteral("Felder zuordnen"));
    m_controls = shared_ui::buildControls(this, mappingControls());
    setFixedSize(platform::twipsSize(Width, Height));
    for (int k = 0; k < 5; ++k) {
        auto* choice = m_controls.get<QComboBox>(QStringLiteral("Feldwahl"), k);
        auto* label = m_controls.get<QLabel>(QStringLiteral("Kartenfeld"), k);
        // With the label as buddy, the label's Alt letter puts focus in its combo box.
        label->setBuddy(choice);
        // The name is the label without its ampersand and trailing colon: "&Deutsch:" becomes
        // "Deutsch".
        choice->setAccessibleName(QString(FieldLabels[k]).remove(QLatin1Char('&')).chopped(1));
        // activated fires only for the user's picks, not for setCurrentIndex, so show() calling
        // setChosen does not loop back into choose.
        connect(choice, &QComboBox::activated, this, [this, k](int index) { m_mapping.choose(k, index); });
    }
    auto* take = m_controls.get<QPushButton>(QStringLiteral("Übernehmen"));
    // Return triggers take; take() still refuses while the German word has no field.
    take->setDefault(true);
    connect(take, &QPushButton::clicked, this, [this] { m_mapping.take(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("Abbrechen")), &QPushButton::clicked, this,
            [this] { m_mapping.cancel(); });
    // Must run after the controls exist and are connected, because it calls the view methods that
    // look them up.
    m_mapping.load();
    // The literal name must match the one indexedName builds for the first combo box.
    m_controls.widget(QStringLiteral("Feldwahl(0)"))->setFocus(Qt::OtherFocusReason);
}

void ImportMappingDialog::reject()
{
    // Escape and the close box go through the mapping, so the result is cleared and close(false)
    // ends the dialog.
    m_mapping.cancel();
}

void ImportMappingDialog::showSource(const QStringList& names, const QList<QStringList>& notes)
{
    // Kept so showTargets can rebuild the heads, which combine each name with its target.
    m_names = names;
    auto* table = m_controls.get<QTableWidget>(QStringLiteral("Vorschau"));
    table->setColumnCount(int(names.size()));
    table->setRowCount(int(notes.size()));
    for (int r = 0; r < notes.size(); ++r)
        for (int c = 0; c < notes[r].size() && c < names.size(); ++c) {
            // One line a cell: a break shows as a slash.
            QString shown = notes[r][c];
            // CRLF is replaced before LF, so a Windows line break becomes one " / " rather than
            // two.
            shown.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(QLatin1Char('\n'), QStringLiteral(" / "));
            auto* item = new QTableWidgetItem(shown);
            // The tooltip keeps the cell's full text with its line breaks.
            item->setToolTip(notes[r][c]);
            table->setItem(r, c, item);
        }
    QHeaderView* header = table->horizontalHeader();
    // Up to five columns share the width; more columns keep their own widths and can be resized by
    // hand.
    header->setSectionResizeMode(names.size() <= 5 ? QHeaderView::Stretch : QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ImportMappingDialog::showTargets(const QStringList& targets)
{
    auto* table = m_controls.get<QTableWidget>(QStringLiteral("Vorschau"));
    QStringList heads;
    for (qsizetype c = 0; c < m_names.size(); ++c)
        heads << m_names[c] + QLatin1Char('\n') + (c < targets.size() && !targets[c].isEmpty() ? targets[c] : QStringLiteral("–"));
    table->setHorizontalHeaderLabels(heads);
}

void ImportMappingDialog::setChoices(int cardField, const QStringList& choices)
{
    auto* box = m_controls.get<QComboBox>(QStringLiteral("Feldwahl"), cardField);
    // Clearing first rebuilds the list instead of appending to earlier choices.
    box->clear();
    box->addItems(choices);
}

void ImportMappingDialog::setChosen(int cardField, int index)
{
    m_controls.get<QComboBox>(QStringLiteral("Feldwahl"), cardField)->setCurrentIndex(index);
}

void ImportMappingDialog::setProposal(const QString& text)
{
    m_controls.get<QLabel>(QStringLiteral("Vorschlag"))->setText(text);
}

void ImportMappingDialog::setTakeEnabled(bool enabled)
{
    m_controls.widget(QStringLiteral("Übernehmen"))->setEnabled(enabled);
}

void ImportMappingDialog::close(bool taken)
{
    // done() ends the modal loop that runModal started.
    done(taken ? QDialog::Accepted : QDialog::Rejected);
}

std::optional<exchange::FieldChoice> chooseImportFields(const exchange::SourcePreview& preview,
                                                        const exchange::FieldProposal& proposal)
{
    // An open modal dialog takes precedence, so the mapping stacks above it rather than behind it;
    // parent can still be null when no window is active.
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    ImportMappingDialog dialog(preview, proposal, over);
    platform::runModal(&dialog);
    // The keyboard goes back to the window it came from, also where no
    // window manager hands it back.
    if (over)
        over->activateWindow();
    // Read after the dialog has finished: empty unless take() ran.
    return dialog.result();
}

std::optional<exchange::FieldChoice> EditorView::chooseImportFields(const exchange::SourcePreview& preview,
                                                                   const exchange::FieldProposal& proposal)
{
    // Forwards the view's request to the free function, which builds and runs the dialog.
    return editor::chooseImportFields(preview, proposal);
}

} // namespace editor
