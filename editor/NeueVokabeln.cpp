/*
 * The vocabulary editor's main window. It builds its controls from a control table, stores
 * pointers to the ones it drives, and wires buttons, shortcuts, text edits and header boxes to
 * EditorCommands. In return it implements the view interface those commands call back: field texts
 * and colours, header boxes, lights, special characters, announcements and message boxes. An event
 * filter on the fields and boxes passes keys to the commands' fieldKey and file drags to takeDrag.
 * Closing the window and ending the session both go through mayClose. buildControls must run
 * before connectCommands, whose lookups need the stored pointers.
 */
#include "editor/NeueVokabeln.h"

#include "editor/EntryFields.h"
#include "editor/Languages.h"
#include "editor/HelpWindows.h"
#include "editor/ImportFile.h"
#include "editor/NeueVokabelnTable.h"
#include "editor/frmSave.h"
#include "editor/oeffnen.h"
#include "exchange/Pronunciation.h"
#include "platform/AccessibleName.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/CardSpeech.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QShortcut>
#include <QTextCursor>
#include <QApplication>


namespace editor {

namespace {

shared_ui::ButtonImageStore& store()
{
    // The editor's image store, which supplies the button looks and the two light pictures.
    return shared_ui::ButtonImageStore::editor();
}

// Indexed by HeaderBox.
const char* const BoxNames[] = {"DATeiName_Feld", "Text1", "SPRache_Feld", "Feld_Quelle", "OPTionen_Anzege"};
// The five header boxes in the order that both the change signals and the click handling use.
constexpr HeaderBox Boxes[] = {HeaderBox::FileName, HeaderBox::Title, HeaderBox::Language, HeaderBox::Source,
                               HeaderBox::FontCode};

// Base colours text fields and Window colours labels, so one colour serves both the field and the
// area behind it.
void setBase(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

} // namespace

// The window is the commands' view, so the commands can call back into it from their own
// constructor onwards.
NeueVokabeln::NeueVokabeln(EditorState& state, QWidget* parent) : QMainWindow(parent), m_commands(state, *this)
{
    setObjectName(QStringLiteral("NeueVokabeln"));
    // A fixed dialog border: caption and close box, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_client = shared_ui::makeClientArea(this);
    // A click on a picture, a flag or the background leaves the keyboard
    // in the card field being typed.
    m_client->setFocusPolicy(Qt::NoFocus);
    buildControls();
    shared_ui::fixClientSize(this, ClientWidth, ClientHeight);
    connectCommands();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &NeueVokabeln::commitData);
}

NeueVokabeln::~NeueVokabeln() = default;

void NeueVokabeln::windowLoad()
{
    // The commands load first, so the field that gets focus already holds its text.
    m_commands.windowLoad();
    // Typing starts at once, in the field the entry begins with.
    field(0)->setFocus(Qt::OtherFocusReason);
}

void NeueVokabeln::openFile(const QString& path)
{
    // Goes through openCommand, like the open button, instead of opening directly.
    m_commands.openCommand([this, path] { openOrImport(m_commands.state(), *this, path); });
}

namespace {

// The first local file a drag carries; empty for text and other data.
QString draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    // Only local files count; remote URLs are skipped in favour of a later local one.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

bool NeueVokabeln::takeDrag(QEvent* event)
{
    switch (event->type()) {
    // A DragEnterEvent is also a DragMoveEvent in Qt, so both share one cast.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (draggedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = draggedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // After the drag has ended: the drop may ask, and the dragging program waits for it.
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                m_commands.dropCommand([this, path] { return openOrImport(m_commands.state(), *this, path); });
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void NeueVokabeln::dragEnterEvent(QDragEnterEvent* event)
{
    // Drops on bare parts of the window take the same path as drops caught by the event filter.
    takeDrag(event);
}

void NeueVokabeln::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrag(event);
}

void NeueVokabeln::dropEvent(QDropEvent* event)
{
    takeDrag(event);
}

// ---------------------------------------------------------------- building

void NeueVokabeln::buildControls()
{
    m_controls = shared_ui::buildControls(m_client, neueVokabelnControls());
    shared_ui::applyLooks(m_controls, neueVokabelnLooks(), store());
    // The language buttons take their looks from a second image store.
    shared_ui::applyLooks(m_controls, neueVokabelnLanguageLooks(), shared_ui::ButtonImageStore::editor2());

    const shared_ui::Controls& c = m_controls;
    for (int k = 0; k < EntryFieldCount; ++k) {
        m_vokabelInput[k] = c.widget(shared_ui::indexedName(QStringLiteral("VokabelInput"), k));
        m_feldFlaeche[k] = c.get<QLabel>(QStringLiteral("FeldFläche"), k);
        m_arrow[k] = c.get<QLabel>(QStringLiteral("Arrow"), k);
        // m_boxes is filled by the same index, with names taken from BoxNames.
        m_boxes[k] = c.get<QLineEdit>(QString::fromUtf8(BoxNames[k]));
    }
    for (int i = 0; i < int(m_arrowRed.size()); ++i)
        m_arrowRed[i] = c.get<QLabel>(QStringLiteral("ArrowRed"), i);
    for (int i = 0; i < 2; ++i)
        m_rotLicht[i] = c.get<QLabel>(QStringLiteral("RotLicht"), i);
    for (int i = 0; i < int(m_schriftSetzen.size()); ++i)
        m_schriftSetzen[i] = c.get<QPushButton>(QStringLiteral("Schrift_setzen"), i);
    for (int j = 0; j < SpecialCharButtons; ++j)
        m_sonderzeichen[j] = c.get<QPushButton>(QStringLiteral("Sonderzeichen"), j);
    for (int j = 0; j < int(m_sonderzeichenD.size()); ++j)
        m_sonderzeichenD[j] = c.get<QPushButton>(QStringLiteral("SonderzeichenD"), j);
    m_sprLetter = c.get<QLabel>(QStringLiteral("SPRLetter"));
    m_infoFeld = c.get<QLabel>(QStringLiteral("InfoFeld"));
    m_bezeichnung2 = c.get<QLabel>(QStringLiteral("Bezeichnung2"));
    m_gewaehlteSchrift = c.get<QLabel>(QStringLiteral("GewählteSchrift_Feld"));
    m_sichereDatei = c.get<QAbstractButton>(QStringLiteral("SichereDatei"));

    for (int k = 0; k < EntryFieldCount; ++k) {
        field(k)->installEventFilter(this);
        if (auto* area = qobject_cast<QPlainTextEdit*>(field(k))) {
            // Tab moves focus rather than inserting a tab character.
            area->setTabChangesFocus(true);
            // The one-line fields of the words scroll rather than show a bar.
            if (k == ForeignWordField || k == GermanWordField)
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    for (QLineEdit* t : m_boxes)
        t->installEventFilter(this);
    for (const auto& [name, w] : m_controls)
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && w->accessibleName().isEmpty())
            platform::nameByToolTip(w);
    // The three header boxes share one tooltip; a screen reader tells them
    // apart by name and hears what each one is for.
    const struct {
        HeaderBox box;
        const char* name;
        const char* description;
    } boxNames[] = {{HeaderBox::Title, "Titel", "Titel der Vokabeldatei"},
                    {HeaderBox::Language, "Sprache", "Sprache der Vokabeln"},
                    {HeaderBox::Source, "Quelle", "Woher die Vokabeln stammen"},
                    {HeaderBox::FontCode, "Schriftcode", "Schriften der Datei: LA, LT, AA oder TT"}};
    for (const auto& b : boxNames) {
        QLineEdit* t = box(b.box);
        t->setAccessibleName(QString::fromUtf8(b.name));
        t->setAccessibleDescription(QString::fromUtf8(b.description));
    }
    // The font and size buttons share one tooltip too; each is described by what it sets.
    for (int i = 0; i < int(m_schriftSetzen.size()) && i < shared_ui::fontModes().size(); ++i) {
        const shared_ui::FontMode& mode = shared_ui::fontModes()[i];
        m_schriftSetzen[i]->setAccessibleDescription(mode.toolTip);
    }
    // At most four size buttons; each description states the word and phonetic sizes of its
    // setting.
    for (int i = 0; i < shared_ui::fontSizes().size() && i < 4; ++i) {
        const shared_ui::FontSizes& size = shared_ui::fontSizes()[i];
        c.get<QPushButton>(QStringLiteral("Schrift_Größe"), i)
            ->setAccessibleDescription(QStringLiteral("Schriftgröße: Wörter und Texte %1 Punkt, Lautschrift %2 Punkt")
                                           .arg(QString::number(size.word), QString::number(size.phonetic)));
    }
    // Gives the pronunciation field its first name and description before any text arrives.
    describePronunciation();
    m_ansage = new QWidget(m_client);
    m_ansage->setObjectName(QStringLiteral("Ansage"));
    // The announcement widget sits where the position label is, takes neither focus nor clicks,
    // and stays beneath the other controls.
    m_ansage->setGeometry(m_bezeichnung2->geometry());
    m_ansage->setFocusPolicy(Qt::NoFocus);
    m_ansage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ansage->lower();
    m_announcements = new shared_ui::WindowAnnouncements(this, m_ansage);
    for (int j = 0; j < SpecialCharButtons; ++j)
        m_sonderzeichen[j]->setAccessibleName(QStringLiteral("Sonderzeichen %1, leer").arg(j + 1));
}

int NeueVokabeln::typedField() const
{
    for (int k = 0; k < EntryFieldCount; ++k) {
        if (field(k)->hasFocus())
            return k;
    }
    // When focus is outside the fields, for example on a button, the commands' current field
    // counts.
    return m_commands.state().currentField;
}

void NeueVokabeln::connectCommands()
{
    using shared_ui::indexedName;
    EditorCommands& c = m_commands;
    // Looks up a button by name and connects its click; the name must exist in the control table.
    auto click = [this](const QString& name, auto command) {
        QAbstractButton* b = m_controls.get<QAbstractButton>(name);
        connect(b, &QAbstractButton::clicked, this, command);
    };
    click(QStringLiteral("SuchTaste(0)"), [&c] { c.stepBackButton(); });
    click(QStringLiteral("SuchTaste(1)"), [&c] { c.stepForwardButton(); });
    click(QStringLiteral("An_den_Anfang_Taste"), [&c] { c.jumpToFirst(); });
    click(QStringLiteral("WeiterEnde"), [&c] { c.jumpToLast(); });
    click(QStringLiteral("Leeren_Taste"), [&c] { c.clearFields(); });
    click(QStringLiteral("Taste_Fakten"), [&c] { c.factsMode(); });
    click(QStringLiteral("loescheVokabelsatz"), [&c] { c.deleteSet(); });
    click(QStringLiteral("Verlassen_Taste"), [&c] { c.leave(); });
    click(QStringLiteral("MyWeb"), [&c] { c.openWebPage(); });
    // The speech key says the field being typed, so a typo in a word is heard.
    m_speech = new shared_ui::SpeechCommands(this);
    addAction(m_speech->speakAction());
    connect(m_speech, &shared_ui::SpeechCommands::speakRequested, this, [this, &c] {
        // The language box and facts mode are read anew at every press, so changes made in between
        // are heard.
        m_speech->setLanguage(boxText(HeaderBox::Language), c.state().fileKind == FileKind::Facts);
        m_speech->speak({c.spokenField(typedField())});
    });
    click(QStringLiteral("DateiÖffnen"), [this, &c] {
        c.openCommand([this] {
            showOpenDialog(m_commands.state(), *this, this);
            shared_ui::takeFocusBack(this);
        });
    });
    click(QStringLiteral("Hilfe1_Taste"), [this, &c] {
        showHilfe1(this);
        c.setInfo(QString());
    });
    click(QStringLiteral("Hilfe2_Taste"), [this, &c] {
        showHilfe2(this);
        c.setInfo(QString());
    });
    click(QStringLiteral("SichereDatei"), [this, &c] {
        c.saveCommand([this] {
            showSaveDialog(m_commands.state(), this);
            shared_ui::takeFocusBack(this);
        });
    });
    // What users of every editor expect: save back, delete the shown card.
    auto* saveBack = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveBack, &QShortcut::activated, this, [this, &c] {
        // saveBack gets the save dialog for the case in which it needs to ask for a name.
        c.saveBack([this] {
            showSaveDialog(m_commands.state(), this);
            shared_ui::takeFocusBack(this);
        });
    });
    auto* deleteCard = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    // The event filter swallows Ctrl+Del's ShortcutOverride on text fields, so this shortcut fires
    // instead of deleting a word.
    connect(deleteCard, &QShortcut::activated, this, [&c] { c.deleteCurrentCard(); });
    auto* exportTable = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this);
    connect(exportTable, &QShortcut::activated, this, [this, &c] {
        c.exportCommand([this](const QString& proposed) {
            // The name says what is written: a table, or with .apkg a deck package.
            const QString path = platform::chooseSaveFile(
                this, QStringLiteral("Für Anki exportieren"), proposed,
                QStringLiteral("Anki-Tabelle (*.tsv);;Anki-Paket (*.apkg)"));
            shared_ui::takeFocusBack(this);
            // The chosen path is returned to exportCommand, after focus has come back to the
            // window.
            return path;
        });
    });
    // The open dialog and the two help windows, which the keyboard reaches no other way.
    const struct {
        QKeySequence key;
        const char* button;
    } buttonKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_O), "DateiÖffnen"},
                      {QKeySequence(Qt::Key_F1), "Hilfe1_Taste"},
                      {QKeySequence(Qt::SHIFT | Qt::Key_F1), "Hilfe2_Taste"}};
    for (const auto& k : buttonKeys) {
        auto* shortcut = new QShortcut(k.key, this);
        auto* button = m_controls.get<QAbstractButton>(QString::fromUtf8(k.button));
        // Keys click the buttons, so a key and a mouse click take the same path.
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
    // A file dropped anywhere on the window opens, over the text fields as
    // well, which would otherwise take its path as text.
    setAcceptDrops(true);
    // Runs after buildControls, so every control exists. Each one that accepts drops gets the
    // filter, and takeDrag sees file drags before the widget itself does.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->acceptDrops())
            w->installEventFilter(this);
    for (int i = 0; i < languages().size(); ++i)
        click(indexedName(QStringLiteral("Taste_Sprachen"), i), [&c, i] { c.chooseLanguage(i); });
    for (int i = 0; i < 4; ++i) {
        click(indexedName(QStringLiteral("Schrift_setzen"), i), [&c, i] { c.chooseFontMode(i); });
        click(indexedName(QStringLiteral("Schrift_Größe"), i), [&c, i] { c.chooseFontSize(i); });
    }
    const struct {
        const char* name;
        int count;
    } charRows[] = {{"Sonderzeichen", SpecialCharButtons}, {"SonderzeichenD", 9}, {"Währungszeichen", 2}};
    for (const auto& row : charRows) {
        for (int j = 0; j < row.count; ++j) {
            auto* b = m_controls.get<QPushButton>(QString::fromUtf8(row.name), j);
            // The caption is read at click time, so a special-character button inserts whatever
            // setSpecialChar last put on it.
            connect(b, &QPushButton::clicked, this, [&c, b] { c.InsertCharacter(b->text()); });
        }
    }
    if (auto* pronunciation = qobject_cast<QLineEdit*>(field(PronunciationField)))
        connect(pronunciation, &QLineEdit::textChanged, this, [this] { describePronunciation(); });
    // Text that reaches a field without a key (pasted or dropped with the mouse) is a change too.
    for (int k = 0; k < EntryFieldCount; ++k) {
        if (auto* area = qobject_cast<QPlainTextEdit*>(field(k)))
            connect(area, &QPlainTextEdit::textChanged, this, [&c] { c.fieldEdited(); });
        else
            connect(static_cast<QLineEdit*>(field(k)), &QLineEdit::textEdited, this, [&c] { c.fieldEdited(); });
    }
    for (int i = 0; i < 5; ++i) {
        QLineEdit* t = box(Boxes[i]);
        const HeaderBox which = Boxes[i];
        // setBoxText blocks this signal; the commands run boxChanged themselves when they set a
        // box.
        connect(t, &QLineEdit::textChanged, this, [&c, which](const QString& text) { c.boxChanged(which, text); });
    }
}

// ---------------------------------------------------------------- events

bool NeueVokabeln::eventFilter(QObject* watched, QEvent* event)
{
    // File drags over any filtered widget are handled before all other checks.
    if (takeDrag(event))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        // A text field takes Ctrl+Entf for deleting a word; here it deletes the card.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        for (int k = 0; k < EntryFieldCount; ++k) {
            if (watched != field(k))
                continue;
            auto* key = static_cast<QKeyEvent*>(event);
            // Only key presses in the entry fields reach the commands; the other watched widgets
            // fall through.
            switch (m_commands.fieldKey(k, key->key(), key->modifiers())) {
            case KeyOutcome::PassOn:
                return false;
            case KeyOutcome::LineBreak:
                // In a one-line field nothing is inserted, but the key is still consumed.
                if (auto* area = qobject_cast<QPlainTextEdit*>(field(k)))
                    area->textCursor().insertText(QStringLiteral("\n"));
                return true;
            case KeyOutcome::Handled:
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A mouse release on a header box tells the commands which box was clicked; the release
        // still goes on to the box.
        for (int i = 0; i < 5; ++i)
            if (watched == box(Boxes[i]))
                m_commands.boxClicked(Boxes[i]);
    }
    return QMainWindow::eventFilter(watched, event);
}

void NeueVokabeln::closeEvent(QCloseEvent* event)
{
    // Unsaved cards are never dropped silently: the leave question first.
    if (m_commands.mayClose())
        event->accept();
    else
        event->ignore();
}

void NeueVokabeln::commitData(QSessionManager& manager)
{
    // Without unsaved cards the session ends without asking.
    if (!m_commands.state().unsavedChanges)
        return;
    if (!manager.allowsInteraction()) {
        manager.cancel(); // without a chance to ask, the session does not end over unsaved cards
        return;
    }
    const bool leave = m_commands.mayClose();
    // The interaction is released before the answer is acted on, so other programs can ask in
    // their turn.
    manager.release();
    if (!leave)
        manager.cancel();
}

// ---------------------------------------------------------------- the view

QString NeueVokabeln::fieldText(int k) const
{
    QWidget* w = field(k);
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        return area->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return static_cast<QLineEdit*>(w)->text();
}

void NeueVokabeln::setFieldText(int k, const QString& text)
{
    QWidget* w = field(k);
    // Without the blocker, loading a card would count as an edit.
    const QSignalBlocker quiet(w); // only the user's edits count as changes
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        area->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        static_cast<QLineEdit*>(w)->setText(text);
    if (k == PronunciationField)
        describePronunciation();
}

void NeueVokabeln::editFieldText(int k, const QString& text)
{
    QWidget* w = field(k);
    // Equal text leaves the field alone, so no empty undo step is added.
    if (fieldText(k) == text)
        return;
    // As an edit, so that the field's own undo takes it back.
    const QSignalBlocker quiet(w);
    if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        // Replacing the whole document through a cursor keeps the change on the field's undo
        // stack, which setPlainText would clear.
        QTextCursor all(area->document());
        all.select(QTextCursor::Document);
        all.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else {
        auto* line = static_cast<QLineEdit*>(w);
        line->selectAll();
        line->insert(text);
    }
    if (k == PronunciationField)
        describePronunciation();
}

void NeueVokabeln::setFieldWhite(int k, bool white)
{
    const QColor colour = white ? ActiveWhite : PaleBlue;
    setBase(field(k), colour);
    // The field and the area around it change colour together.
    setBase(m_feldFlaeche[k], colour);
}

void NeueVokabeln::setArrowShown(int k, bool shown)
{
    m_arrow[k]->setVisible(shown);
}

void NeueVokabeln::focusField(int k, bool caretAtEnd)
{
    QWidget* w = field(k);
    w->setFocus(Qt::OtherFocusReason);
    if (!caretAtEnd)
        return;
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        area->moveCursor(QTextCursor::End);
    else
        static_cast<QLineEdit*>(w)->end(false);
}

bool NeueVokabeln::setFieldFont(int k, const QString& family)
{
    // Returns the platform call's result to the commands.
    return platform::setFontFamily(field(k), family);
}

void NeueVokabeln::setFieldPointSize(int k, double points)
{
    platform::setFontPointSize(field(k), points);
}

void NeueVokabeln::setPrompt(const QString& text)
{
    m_sprLetter->setText(text);
}

void NeueVokabeln::setLights(const QString& left, const QString& right)
{
    m_rotLicht[0]->setPixmap(store().Get(left));
    m_rotLicht[1]->setPixmap(store().Get(right));
}

void NeueVokabeln::setInfo(const QString& text)
{
    m_infoFeld->setText(text);
}

void NeueVokabeln::setPosition(const QString& text)
{
    m_bezeichnung2->setText(text);
}

void NeueVokabeln::showSaveButton()
{
    m_sichereDatei->show();
}

void NeueVokabeln::setCaption(const QString& text)
{
    setWindowTitle(text);
}

void NeueVokabeln::centre()
{
    shared_ui::CentreWindow(this);
}

void NeueVokabeln::thickBorder()
{
    shared_ui::ThickBorder(this);
}

void NeueVokabeln::openInBrowser(const QString& address)
{
    shared_ui::OpenInBrowser(this, address);
}

QString NeueVokabeln::boxText(HeaderBox which) const
{
    return box(which)->text();
}

void NeueVokabeln::setBoxText(HeaderBox which, const QString& text)
{
    QLineEdit* t = box(which);
    const QSignalBlocker quiet(t); // the commands run the change handler themselves
    t->setText(text);
    // Cursor position 0 shows the beginning of a text longer than the box.
    t->setCursorPosition(0); // a long text shows its beginning
}

void NeueVokabeln::setBoxEnabled(HeaderBox which, bool enabled)
{
    box(which)->setEnabled(enabled);
}

void NeueVokabeln::setRedArrowShown(int i, bool shown)
{
    m_arrowRed[i]->setVisible(shown);
}

void NeueVokabeln::setChosenFont(const QString& text)
{
    m_gewaehlteSchrift->setText(text);
}

void NeueVokabeln::focusFontModeButton(int i)
{
    m_schriftSetzen[i]->setFocus(Qt::OtherFocusReason);
}

void NeueVokabeln::setSpecialChar(int j, const QString& caption)
{
    QPushButton* b = m_sonderzeichen[j];
    b->setText(caption);
    // The caption doubles as the accessible name, replacing the numbered placeholder.
    b->setAccessibleName(caption);
    b->show();
}

void NeueVokabeln::hideSpecialChar(int j)
{
    m_sonderzeichen[j]->hide();
}

bool NeueVokabeln::germanCharShown(int j) const
{
    // isHidden reflects explicit hiding even before the window is shown, where isVisible would
    // report false for every button.
    return !m_sonderzeichenD[j]->isHidden();
}

void NeueVokabeln::setGermanCharShown(int j, bool shown)
{
    m_sonderzeichenD[j]->setVisible(shown);
}

void NeueVokabeln::tell(const QString& text)
{
    m_announcements->tell(text);
}

void NeueVokabeln::describePronunciation()
{
    // Orca reads a text field's name on arrival, not its description: the IPA
    // goes into both. The keys themselves stay the field's text, for editing.
    QWidget* w = field(PronunciationField);
    const QString keys = fieldText(PronunciationField);
    const QString ipa = QString::fromStdU16String(
        exchange::keysToIpa(std::u16string_view(reinterpret_cast<const char16_t*>(keys.utf16()), std::size_t(keys.size()))));
    const QString name = w->toolTip().trimmed();
    // The name is the trimmed tooltip, with ": " and the IPA appended when there is any.
    w->setAccessibleName(ipa.isEmpty() ? name : name + QStringLiteral(": ") + ipa);
    w->setAccessibleDescription(ipa);
}

platform::MsgAnswer NeueVokabeln::ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                      const QString& title, int defaultButton)
{
    // Message boxes are parented to this window.
    return platform::messageBox(this, text, buttons, icon, title, defaultButton);
}

} // namespace editor
