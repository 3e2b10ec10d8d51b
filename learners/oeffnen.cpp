#include "learners/oeffnen.h"

#include "cardfiles/CardFiles.h"
#include "cardfiles/QtCardText.h"
#include "platform/FileLists.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/CardFileMessages.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FilePanel.h"
#include "learners/Keyboard.h"
#include "learners/StartFile.h"
#include "learners/WebForm.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace learners {

using namespace shared_ui;

namespace {

// Shown in Datei_Prüfungsname until a file is clicked.
const QString CreditText = QStringLiteral("Vokabelsuite – mit Freude lernen");

const QString KindExplanation = QStringLiteral(
    "Die Kennung der Sprachdateien ist VKD (Vokabeldatei). In Suchoptionen als *.vkd angegeben. "
    "Das Suchkriterium für alle Dateien ist *.* aber zeigt ungültige Datein für den Trainer.");

// The three file-kind buttons Command1(0..2).
struct FileKind {
    const char* filter;
    const char* hint;           // TextAnzeigeFeld
    const char* moveToolTip;    // set when the mouse moves over the button
    const char* startToolTip;   // before the first mouse move
    const char* normalPicture;
    const char* pressedPicture;
    int left;
};
const FileKind Kinds[3] = {
    {"*.vkd", "Sprachdatei. \nDie Endung ist *.vkd wie z.B. in Lektion01.vkd", " Dateien  *.vkd ", "",
     "Sprache_normal", "Sprache_gedrückt", 7920},
    {"*.fak", "Fakten wurde gewählt.\nDie Endung ist *.fak wie z.B. in Geschichte01.fak", " Dateien  *.fak ",
     " Fakten lernen ", "Fakten_normal", "Fakten_gedrückt", 8640},
    {"*.*", "Alle dateien angezeigt werden.", " Dateien  *.* ", "", "SpracheX_normal", "SpracheX_gedrückt",
     9360},
};

QString kindButton(int index)
{
    return indexedName(QStringLiteral("Command1"), index);
}

TextLook whiteField(double points = 9.75, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                    bool border = false)
{
    TextLook l;
    l.points = points;
    l.bold = bold;
    l.align = align;
    l.background = Qt::white;
    l.border = border;
    return l;
}
TextLook bordered(const QString& family = QStringLiteral("Arial"), double points = 9.75, bool bold = false,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    TextLook l;
    l.family = family;
    l.points = points;
    l.bold = bold;
    l.align = align;
    l.border = true;
    return l;
}
TextLook oneLine(TextLook l)
{
    l.wordWrap = false;
    return l;
}

// The window as a table. The file lists come first: the panel holding them
// spans the kind explanation below the folder list, which lies above it.
QList<ControlRow> oeffnenControls(LearnerProgram program)
{
    using K = ControlKind;
    TextLook lists;
    lists.foreground = Qt::white;
    lists.background = QColor(69, 125, 201);

    TextLook pruefung;
    pruefung.points = 12;
    pruefung.align = Qt::AlignCenter;
    pruefung.foreground = QColor(72, 164, 232);
    pruefung.wordWrap = false;

    TextLook green;
    green.points = 12;
    green.background = QColor(192, 255, 192);
    green.align = Qt::AlignCenter;

    const TextLook plain;
    QList<ControlRow> rows = {
        filePanelRow("Dateilisten", {120, 1320, 7575, 7770}, lists),
        {K::Label, "TitelAnzeigeFeld", {120, 180, 8370, 555}, "Titel", {},
         oneLine(whiteField(13.5, true, Qt::AlignCenter, true))},
        {K::Label, "PfadAnzeigeFeld", {120, 840, 8370, 270}, {}, {},
         oneLine(bordered(QStringLiteral("Arial"), 9.75, false, Qt::AlignLeft | Qt::AlignVCenter))},
        {K::Label, "TextMoveAnzeige", {120, 6960, 3690, 2175}, KindExplanation, {},
         whiteField(9.75, false, Qt::AlignLeft | Qt::AlignTop, true)},
        {K::Label, "Datei_Prüfungsname", {8640, 360, 4440, 435}, CreditText, {}, pruefung},
        {K::Label, "Label4", {9480, 840, 3465, 1095},
         "Neue Vokabeln findet man auf meiner Webseite. Auf Diskette klicken.", {}, plain},
        {K::Label, "TextAnzeigeFeld", {7920, 1680, 2895, 855}, {}, {}, bordered()},
        {K::Label, "MaxVokabelAnzeige", {7920, 4560, 2835, 450}, "Vokabelmenge", {},
         oneLine(bordered(QStringLiteral("MS Sans Serif"), 12, true, Qt::AlignCenter))},
        {K::Label, "Label3", {11880, 4800, 2025, 795},
         "3 Felder für eigene Vokabelsätze mit der Endung *.vk1 bis *.vk3", {}, plain},
        {K::Label, "DatumsFeld", {7920, 5160, 2835, 405}, "Datum", {},
         oneLine(bordered(QStringLiteral("MS Sans Serif"), 12, true, Qt::AlignCenter))},
        {K::Label, "Label10", {7920, 5760, 6165, 315}, "Sprache der Datei / Thema der Fakten", {}, plain},
        {K::Label, "DateiSpracheFeld", {7920, 6120, 6165, 390}, {}, {}, oneLine(whiteField())},
        {K::Label, "Label9", {7920, 6720, 6165, 315}, "Quelle der Vokabeln / Daten", {}, plain},
        {K::Label, "QuellTitelFeld", {7920, 7080, 6165, 390}, {}, {}, oneLine(whiteField())},
        {K::Label, "Label11", {7920, 7680, 6165, 315}, "Code für die Schrifteinstellung", {}, plain},
        {K::Label, "Quelle_der_Datei_Feld", {7920, 8040, 6165, 390}, {}, {}, oneLine(whiteField())},
        {K::ImageButton, "MyWeb", {8640, 840, 750, 750}, {}, " Meine Webseiten ", {}},
        {K::ImageButton, "OK", {8520, 2640, 1605, 930}, {}, " Datei öffnen ", {}},
    };
    for (int i = 0; i < 3; ++i)
        rows.append({K::ImageButton, kindButton(i), {Kinds[i].left, 3720, 750, 750}, {}, Kinds[i].startToolTip, {}});
    rows.append({
        {K::ImageButton, "OKTaste", {13320, 120, 750, 750}, {}, " Verlassen ", {}},
        {K::PushButton, "ProgVerz", {7920, program == LearnerProgram::Zweiblick ? 8880 : 8760, 3855, 375},
         "Zum Programmverzeichnis", "Zurück zum Startverzeichnis des Trainers", green},
        // The two decorative drawings.
        {K::Picture, "Bild1", {11520, 1920, 1200, 1200}, {}, {}, {}, {}, ":/images/decor/oeffnen_bild1.svg"},
        {K::Picture, "Bild2", {12840, 1920, 1200, 1200}, {}, {}, {}, {}, ":/images/decor/oeffnen_bild2.svg"},
    });
    return rows;
}

QList<LookRow> oeffnenLooks()
{
    QList<LookRow> rows = {
        {"MyWeb", "Web_normal", "Web_gedrückt"},
        {"OK", "öffnen_normal", "öffnen_gedrückt"},
        // The exit button keeps its pointer.
        {"OKTaste", "Abbrechen_normal", "Abbrechen_gedrückt", false},
    };
    for (int i = 0; i < 3; ++i)
        rows.append({kindButton(i), Kinds[i].normalPicture, Kinds[i].pressedPicture});
    return rows;
}

} // namespace

struct oeffnen::Private {
    Private(LearnerState& s, std::function<void(const QString&)> f) : state(s), setMaxVokFeld(std::move(f)) {}

    LearnerState& state;
    std::function<void(const QString&)> setMaxVokFeld;

    Controls controls;
    FilePanel* panel = nullptr;
    platform::FileList* dateienFeld = nullptr;
    QString peekedPath;     // the file the preview last ran for in this showing
    int listGeneration = 0; // counts refills of the file list (new folder or kind)

    QLabel* label(const char* name) const { return controls.get<QLabel>(QString::fromUtf8(name)); }
};

oeffnen::oeffnen(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld, QWidget* parent)
    : QDialog(parent), d(new Private(state, std::move(setMaxVokFeld)))
{
    makeBareDialog(this, QStringLiteral("oeffnen"));
    setAccessibleName(QStringLiteral("Vokabeldatei öffnen"));

    if (d->state.startFolder.isEmpty())
        d->state.startFolder = QDir::currentPath();

    const QList<ControlRow> rows = oeffnenControls(d->state.program);
    d->controls = buildControls(this, rows);
    applyLooks(d->controls, oeffnenLooks(), ButtonImageStore::learners());
    for (const ControlRow& row : rows) {
        // Text in a box keeps a little air from its edge.
        if (row.kind != ControlKind::Label || !(row.look.border || row.look.background.isValid())
            || (row.look.align & Qt::AlignHCenter))
            continue;
        QLabel* label = d->controls.get<QLabel>(row.name);
        label->setIndent(4);
        if (row.look.wordWrap)
            label->setMargin(2);
    }

    d->panel = d->controls.get<FilePanel>(QStringLiteral("Dateilisten"));
    FilePanelSetup lists;
    lists.drives = {120, 1320, 3735, 360};
    lists.folders = {120, 1680, 3735, 5220};
    lists.files = {3960, 1320, 3735, 7770};
    for (int i = 0; i < 3; ++i)
        lists.kinds.append({kindButton(i), QString::fromUtf8(Kinds[i].filter)});
    d->panel->setup(lists, d->controls);
    d->dateienFeld = d->panel->files();

    for (int i = 0; i < 3; ++i) {
        auto* b = d->controls.get<platform::ImageButton>(kindButton(i));
        // Screen readers get the kind even before the first mouse move.
        const char* name = *Kinds[i].startToolTip ? Kinds[i].startToolTip : Kinds[i].moveToolTip;
        b->setAccessibleName(QString::fromUtf8(name).trimmed());
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    // Enter in the file list loads the file; it must not also press this button.
    d->controls.get<QPushButton>(QStringLiteral("ProgVerz"))->setAutoDefault(false);

    connect(d->panel, &FilePanel::folderChanged, this,
            [this](const QString& folder) { d->label("PfadAnzeigeFeld")->setText(QDir::toNativeSeparators(folder)); });
    connect(d->panel, &FilePanel::kindChosen, this, [this](int index) { kindChosen(index); });
    connect(d->dateienFeld, &platform::FileList::fileClicked, this, [this](const QString& name) { PeekCardFile(name); });
    connect(d->dateienFeld, &platform::FileList::fileDoubleClicked, this, [this](const QString&) { LoadCardFile(); });
    connect(d->dateienFeld, &QListWidget::itemSelectionChanged, this, [this] { fileSelected(); });
    connect(d->dateienFeld, &platform::FileList::pathChanged, this, [this] { ++d->listGeneration; });
    connectCommands(d->controls,
                    {
                        {QStringLiteral("OK"), [this] { LoadCardFile(); }},
                        {QStringLiteral("OKTaste"), [this] { reject(); }},
                        {QStringLiteral("MyWeb"),
                         [this] {
                             platform::ScreenPointer::hourglass();
                             showWebForm(this);
                             platform::ScreenPointer::normal();
                         }},
                        {QStringLiteral("ProgVerz"), [this] { d->panel->setFolder(d->state.startFolder); }},
                    },
                    this);

    // Tab from the files to the buttons that open and choose the kind, then
    // the drives and folders, the program folder, the web and leaving.
    QList<QWidget*> tabChain = {d->dateienFeld, d->controls.widget(QStringLiteral("OK"))};
    for (int i = 0; i < 3; ++i)
        tabChain << d->controls.widget(kindButton(i));
    tabChain << d->panel->drives() << d->panel->folders() << d->controls.widget(QStringLiteral("ProgVerz"))
             << d->controls.widget(QStringLiteral("MyWeb")) << d->controls.widget(QStringLiteral("OKTaste"));
    setTabChain(tabChain);

    fixClientSize(this, 14160, 9420);

    // Opening.
    ThickBorder(this);
    platform::ScreenPointer::normal();
    CentreWindow(this);
    d->panel->setPattern(QString::fromUtf8(Kinds[0].filter));
    if (d->state.program == LearnerProgram::Merkzug)
        d->label("TextAnzeigeFeld")->setText(QString::fromUtf8(Kinds[0].hint));
    // Both learners open at the folder the program was started in; when it
    // cannot be read, at the program's own folder.
    if (!d->panel->setFolder(d->state.startFolder))
        d->panel->setFolder(QCoreApplication::applicationDirPath());
    d->label("PfadAnzeigeFeld")->setText(QDir::toNativeSeparators(d->panel->folder()));
    // The keys go to the files first: arrows preview, Enter loads.
    d->dateienFeld->setFocus();
}

oeffnen::~oeffnen()
{
    delete d;
}

bool oeffnen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i)
            if (watched == d->controls.widget(kindButton(i)))
                d->controls.widget(kindButton(i))->setToolTip(QString::fromUtf8(Kinds[i].moveToolTip));
    }
    return QDialog::eventFilter(watched, event);
}

void oeffnen::kindChosen(int index)
{
    ++d->listGeneration;
    d->label("TextAnzeigeFeld")->setText(QString::fromUtf8(Kinds[index].hint));
    d->label("TextMoveAnzeige")->setText(KindExplanation);
}

void oeffnen::fileSelected()
{
    // A file can be chosen without a click or an arrow key: a screen reader
    // selects the list item itself, Space selects the file under the list's
    // cursor. It becomes the current file, so OK loads it, and it is previewed
    // as a click would. Clicks and arrow keys preview by themselves, and the
    // list keeping its file across a refill is no choice of the learner.
    const QList<QListWidgetItem*> items = d->dateienFeld->selectedItems();
    if (items.size() != 1)
        return;
    QListWidgetItem* item = items.first();
    if (d->dateienFeld->currentItem() != item)
        d->dateienFeld->setCurrentItem(item);
    const QString name = item->text();
    const int generation = d->listGeneration;
    // Looked at once the event that selected it is done: by then a key has
    // previewed the file itself, and a mouse button is still held until its click.
    QTimer::singleShot(0, this, [this, name, generation] {
        if (generation != d->listGeneration || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        if (d->dateienFeld->selectedFileName() != name
            || d->panel->filePath(name) == d->peekedPath)
            return;
        PeekCardFile(name);
    });
}

void oeffnen::clearPreview()
{
    d->label("TitelAnzeigeFeld")->setText(QStringLiteral("Titel"));
    d->label("MaxVokabelAnzeige")->setText(QStringLiteral("Vokabelmenge"));
    d->label("DatumsFeld")->setText(QStringLiteral("Datum"));
    d->label("DateiSpracheFeld")->clear();
    d->label("QuellTitelFeld")->clear();
    d->label("Quelle_der_Datei_Feld")->clear();
}

void oeffnen::PeekCardFile(const QString& name)
{
    if (name.isEmpty())
        return;
    d->dateienFeld->setCursor(Qt::WaitCursor);
    // The list's pointer goes back to default on every way out, not only after a good header.
    struct PointerBack {
        QWidget* w;
        ~PointerBack() { w->unsetCursor(); }
    } pointerBack{d->dateienFeld};

    d->state.selectedPath = d->panel->filePath(name);
    d->peekedPath = d->state.selectedPath;
    d->label("PfadAnzeigeFeld")->setText(d->state.selectedPath);
    if (!d->state.selectedPath.contains(QLatin1Char('.')))
        return;

    cards::CardSet untouched;
    const cardfiles::Result r = cardfiles::readCardFile(d->state.selectedPath, true, untouched);
    d->label("Datei_Prüfungsname")->setText(cardfiles::toQString(r.header.firstLine));
    if (!r.ok()) {
        // Unreadable or cut short: show no header that is not this file's.
        if (r.reason != cardfiles::Reason::NotACardFile)
            clearPreview();
        showReadFailure(this, r, ReadingProgram::Learner);
        return;
    }
    d->label("MaxVokabelAnzeige")->setText(QStringLiteral("Vokabeln: ") + QString::number(r.header.cardCount));
    d->label("TitelAnzeigeFeld")->setText(cardfiles::toQString(r.header.title));
    d->label("DatumsFeld")->setText(cardfiles::toQString(r.header.date));
    d->label("DateiSpracheFeld")->setText(cardfiles::toQString(r.header.language));
    d->label("QuellTitelFeld")->setText(cardfiles::toQString(r.header.source));
    d->label("Quelle_der_Datei_Feld")->setText(cardfiles::toQString(r.header.fontCode));
}

void oeffnen::LoadCardFile()
{
    const QString name = d->dateienFeld->selectedFileName();
    if (!d->state.selectedPath.contains(QLatin1Char('.')) || name.isEmpty())
        return;
    // The same steps load a file named on the command line.
    loadLearnerFile(d->state, d->panel->filePath(name), d->setMaxVokFeld, this, d->dateienFeld);
    platform::ScreenPointer::normal();
    accept();
}

void showOpenDialog(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld, QWidget* parent)
{
    auto* dialog = new oeffnen(state, std::move(setMaxVokFeld), parent);
    platform::runModal(dialog);
    delete dialog;
}

} // namespace learners
