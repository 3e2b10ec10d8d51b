/*
 * Builds the learners' open dialog: a drive, folder and file list, three file-kind buttons, a
 * header preview and buttons to load, leave or return to the start folder. The widgets are made
 * from small tables (labels, lists, pictures) and the labels are kept by object name in Private.
 * Clicking, arrowing to or selecting a file calls PeekCardFile, which reads the file into a
 * scratch set and fills the preview. LoadCardFile then reads the selected file into
 * LearnerState::set and closes the dialog. The shared state (startFolder, selectedPath, set,
 * setLoaded) is read and written throughout, so it must outlive the dialog.
 */
#include "shared_ui/oeffnen.h"

#include "cards/CardFile.h"
#include "platform/CardTextConv.h"
#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/WebForm.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>


namespace shared_ui {

namespace {

// Shown by both PeekCardFile and LoadCardFile when the reader reports
// ReadStatus::InvalidFirstLine.
const QString InvalidFileText = QStringLiteral("Unglültige Datei");

// Shown in Datei_Prüfungsname until a file is clicked.
const QString CreditText = QStringLiteral("Vokabelsuite – mit Freude lernen");

// Written into TextMoveAnzeige when the dialog opens and again on every chooseKind, so the
// explanation comes back after any change of kind.
const QString KindExplanation = QStringLiteral(
    "Die Kennung der Sprachdateien ist VKD (Vokabeldatei). In Suchoptionen als *.vkd angegeben. "
    "Das Suchkriterium für alle Dateien ist *.* aber zeigt ungültige Datein für den Trainer.");

// The three file-kind buttons Command1(0..2).
struct FileKind {
    // File pattern handed to the file list by chooseKind, e.g. "*.fak" for Command1(1).
    const char* filter;
    // Written into TextAnzeigeFeld by chooseKind; Kinds[0]'s hint is also shown at opening, but
    // only for Merkzug.
    const char* hint;           // TextAnzeigeFeld
    const char* moveToolTip;    // set when the mouse moves over the button
    // Empty for kinds 0 and 2, so those buttons start with no tooltip and take their accessible
    // name from moveToolTip instead.
    const char* startToolTip;   // before the first mouse move
    const char* normalPicture;
    const char* pressedPicture;
    // Left edge in twips; all three buttons share the top 3720 and a 750 by 750 size.
    int left;
};
// Indexed by the button index i of Command1(i); Kinds[0] sets the file pattern the dialog opens
// with.
const FileKind Kinds[3] = {
    {"*.vkd", "Sprachdatei. \nDie Endung ist *.vkd wie z.B. in Lektion01.vkd", " Dateien  *.vkd ", "",
     "Sprache_normal", "Sprache_gedrückt", 7920},
    {"*.fak", "Fakten wurde gewählt.\nDie Endung ist *.fak wie z.B. in Geschichte01.fak", " Dateien  *.fak ",
     " Fakten lernen ", "Fakten_normal", "Fakten_gedrückt", 8640},
    {"*.*", "Alle dateien angezeigt werden.", " Dateien  *.* ", "", "SpracheX_normal", "SpracheX_gedrückt",
     9360},
};

// The form's labels, as laid out on the window.
struct LabelRow {
    const char* name;
    Place place;
    const char* text;
    TextLook look;
};

// Default look: Arial 9.75, black on transparent, no border, wrapping.
TextLook plain() { return TextLook{}; }
// White background, which also makes the constructor give the label an indent.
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
// Bordered with a transparent background; the border alone is enough for the indent.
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
// Takes the look by value and returns the copy with wrapping off; unwrapped boxes get an indent
// but no margin.
TextLook oneLine(TextLook l)
{
    l.wordWrap = false;
    return l;
}

// Rebuilt on each call and read once by the constructor. The names become keys in Private::labels,
// so every name later passed to label() must appear here. "Titel", "Vokabelmenge" and "Datum" are
// placeholders that clearPreview restores.
QList<LabelRow> labelTable()
{
    TextLook pruefung;
    pruefung.points = 12;
    pruefung.align = Qt::AlignCenter;
    pruefung.foreground = QColor(72, 164, 232);
    pruefung.wordWrap = false;

    // Top-aligned, bordered and wrapping, so the long kind explanation gets both indent and
    // margin.
    TextLook textMove = whiteField(9.75, false, Qt::AlignLeft | Qt::AlignTop, true);

    return {
        {"TitelAnzeigeFeld", {120, 180, 8370, 555}, "Titel",
         oneLine(whiteField(13.5, true, Qt::AlignCenter, true))},
        {"PfadAnzeigeFeld", {120, 840, 8370, 270}, "", oneLine(bordered(QStringLiteral("Arial"), 9.75, false,
                                                                        Qt::AlignLeft | Qt::AlignVCenter))},
        {"TextMoveAnzeige", {120, 6960, 3690, 2175}, "", textMove},
        {"Datei_Prüfungsname", {8640, 360, 4440, 435}, "", pruefung},
        {"Label4", {9480, 840, 3465, 1095}, "Neue Vokabeln findet man auf meiner Webseite. Auf Diskette klicken.",
         plain()},
        {"TextAnzeigeFeld", {7920, 1680, 2895, 855}, "", bordered()},
        {"MaxVokabelAnzeige", {7920, 4560, 2835, 450}, "Vokabelmenge",
         oneLine(bordered(QStringLiteral("MS Sans Serif"), 12, true, Qt::AlignCenter))},
        {"Label3", {11880, 4800, 2025, 795}, "3 Felder für eigene Vokabelsätze mit der Endung *.vk1 bis *.vk3",
         plain()},
        {"DatumsFeld", {7920, 5160, 2835, 405}, "Datum",
         oneLine(bordered(QStringLiteral("MS Sans Serif"), 12, true, Qt::AlignCenter))},
        {"Label10", {7920, 5760, 6165, 315}, "Sprache der Datei / Thema der Fakten", plain()},
        {"DateiSpracheFeld", {7920, 6120, 6165, 390}, "", oneLine(whiteField())},
        {"Label9", {7920, 6720, 6165, 315}, "Quelle der Vokabeln / Daten", plain()},
        {"QuellTitelFeld", {7920, 7080, 6165, 390}, "", oneLine(whiteField())},
        {"Label11", {7920, 7680, 6165, 315}, "Code für die Schrifteinstellung", plain()},
        {"Quelle_der_Datei_Feld", {7920, 8040, 6165, 390}, "", oneLine(whiteField())},
    };
}

// The path of `name` in `folder` as the learner reads it: native separators,
// one separator between folder and name.
QString joinPath(const QString& folder, const QString& name)
{
    // Example: folder "C:/Daten" and name "a.vkd" give "C:\Daten\a.vkd" on Windows; "C:/Daten/"
    // gives the same with no doubled separator. An empty folder gives a result that starts with
    // the separator.
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f + name;
}

// Renders at size times ratio pixels and then sets the ratio, so the pixmap lays out at the
// logical size but stays sharp; e.g. 80 by 80 at ratio 2 draws 160 by 160 pixels. A resource that
// does not parse gives a null pixmap.
QPixmap renderSvg(const QString& resource, QSize size, qreal ratio)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return QPixmap();
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size * ratio)));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

// Holds a reference to the caller's state, not a copy; every preview and load writes through it.
struct oeffnen::Private {
    Private(LearnerState& s, std::function<void(const QString&)> f) : state(s), setMaxVokFeld(std::move(f)) {}

    LearnerState& state;
    // May be empty; LoadCardFile calls it only when set.
    std::function<void(const QString&)> setMaxVokFeld;

    QHash<QString, QLabel*> labels;
    platform::DriveList* laufwerk = nullptr;
    platform::FolderList* verzeichnis = nullptr;
    platform::FileList* dateienFeld = nullptr;
    platform::LinkedFileLists* lists = nullptr;
    platform::ImageButton* myWeb = nullptr;
    platform::ImageButton* ok = nullptr;
    platform::ImageButton* command1[3] = {nullptr, nullptr, nullptr};
    platform::ImageButton* okTaste = nullptr;
    QPushButton* progVerz = nullptr;
    // Compared in fileSelected's queued check, so a file already previewed by a click or key is
    // not read a second time.
    QString peekedPath;     // the file the preview last ran for in this showing
    // Raised by chooseKind and by the list's pathChanged; a queued selection check that sees a
    // different value is dropped.
    int listGeneration = 0; // counts refills of the file list (new folder or kind)

    // Returns nullptr for a name that labelTable does not hold, because QHash::value returns a
    // default-constructed pointer.
    QLabel* label(const char* name) const { return labels.value(QString::fromUtf8(name)); }
};

oeffnen::oeffnen(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld, QWidget* parent)
    : QDialog(parent), d(new Private(state, std::move(setMaxVokFeld)))
{
    makeBareDialog(this, QStringLiteral("oeffnen"));
    setAccessibleName(QStringLiteral("Vokabeldatei öffnen"));
    const ButtonImageStore& store = ButtonImageStore::learners();

    // An empty start folder becomes the current directory and is written back to the shared state,
    // so ProgVerz later returns there.
    if (d->state.startFolder.isEmpty())
        d->state.startFolder = QDir::currentPath();

    for (const LabelRow& row : labelTable()) {
        const QString name = QString::fromUtf8(row.name);
        QLabel* label = makeLabel(this, name, row.place, QString::fromUtf8(row.text), row.look);
        // Text in a box keeps a little air from its edge.
        if ((row.look.border || row.look.background.isValid()) && !(row.look.align & Qt::AlignHCenter)) {
            label->setIndent(4);
            if (row.look.wordWrap)
                label->setMargin(2);
        }
        d->labels.insert(name, label);
    }
    // Both texts are set after creation because their table rows leave the text empty.
    d->label("TextMoveAnzeige")->setText(KindExplanation);
    d->label("Datei_Prüfungsname")->setText(CreditText);

    // The three linked lists: blue with white text.
    d->laufwerk = new platform::DriveList(this);
    d->verzeichnis = new platform::FolderList(this);
    d->dateienFeld = new platform::FileList(this);
    // These lists are not made by the WindowKit helpers, so object name, geometry (twipsRect),
    // colours and font are applied here by hand.
    const struct {
        QWidget* w;
        const char* name;
        QRect rect;
    } lists[] = {
        {d->laufwerk, "Laufwerk", platform::twipsRect(120, 1320, 3735, 360)},
        {d->verzeichnis, "Verzeichnis", platform::twipsRect(120, 1680, 3735, 5220)},
        {d->dateienFeld, "DateienFeld", platform::twipsRect(3960, 1320, 3735, 7770)},
    };
    for (const auto& l : lists) {
        l.w->setObjectName(QString::fromUtf8(l.name));
        l.w->setGeometry(l.rect);
        QPalette p = l.w->palette();
        const QColor blue(69, 125, 201);
        for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
            p.setColor(role, blue);
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, Qt::white);
        p.setColor(QPalette::Highlight, QColor(20, 40, 110));
        p.setColor(QPalette::HighlightedText, Qt::white);
        l.w->setPalette(p);
        l.w->setAutoFillBackground(true);
        l.w->setFont(platform::font(QStringLiteral("Arial"), 9.75));
    }
    d->laufwerk->setAccessibleName(QStringLiteral("Laufwerk"));
    d->verzeichnis->setAccessibleName(QStringLiteral("Verzeichnis"));
    d->dateienFeld->setAccessibleName(QStringLiteral("Dateien"));
    // Made only after all three lists exist; it ties drive, folder and file list together, and
    // setFolder and folderChanged go through it.
    d->lists = new platform::LinkedFileLists(d->laufwerk, d->verzeichnis, d->dateienFeld, this);

    // Image buttons.
    d->myWeb = makeImageButton(this, QStringLiteral("MyWeb"), {8640, 840, 750, 750}, QStringLiteral(" Meine Webseiten "));
    setButtonLooks(d->myWeb, store, QStringLiteral("Web_normal"), QStringLiteral("Web_gedrückt"));
    d->ok = makeImageButton(this, QStringLiteral("OK"), {8520, 2640, 1605, 930}, QStringLiteral(" Datei öffnen "));
    setButtonLooks(d->ok, store, QStringLiteral("öffnen_normal"), QStringLiteral("öffnen_gedrückt"));
    // Command1(0..2) take their left edge, pictures and tooltips from Kinds[i].
    for (int i = 0; i < 3; ++i) {
        const FileKind& k = Kinds[i];
        auto* b = makeImageButton(this, indexedName(QStringLiteral("Command1"), i), {k.left, 3720, 750, 750},
                                  QString::fromUtf8(k.startToolTip));
        setButtonLooks(b, store, QString::fromUtf8(k.normalPicture), QString::fromUtf8(k.pressedPicture));
        // Screen readers get the kind even before the first mouse move.
        b->setAccessibleName(QString::fromUtf8(*k.startToolTip ? k.startToolTip : k.moveToolTip).trimmed());
        // Tracking makes MouseMove arrive with no button held, and the filter on this dialog then
        // sets the button's tooltip.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        d->command1[i] = b;
        // i is captured by value, so each button passes its own index.
        connect(b, &QAbstractButton::clicked, this, [this, i] { chooseKind(i); });
    }
    d->okTaste = makeImageButton(this, QStringLiteral("OKTaste"), {13320, 120, 750, 750}, QStringLiteral(" Verlassen "));
    setButtonLooks(d->okTaste, store, QStringLiteral("Abbrechen_normal"), QStringLiteral("Abbrechen_gedrückt"), false);

    TextLook green;
    green.points = 12;
    green.background = QColor(192, 255, 192);
    green.align = Qt::AlignCenter;
    // Zweiblick places the button at 8880 twips, every other program at 8760.
    const int progTop = d->state.program == LearnerProgram::Zweiblick ? 8880 : 8760;
    d->progVerz = makePushButton(this, QStringLiteral("ProgVerz"), {7920, progTop, 3855, 375},
                                 QStringLiteral("Zum Programmverzeichnis"), green,
                                 QStringLiteral("Zurück zum Startverzeichnis des Trainers"));
    // Enter in the file list loads the file; it must not also press this button.
    d->progVerz->setAutoDefault(false);

    // The two decorative drawings.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const struct {
        const char* name;
        int left;
        const char* resource;
    } pictures[] = {
        {"Bild1", 11520, ":/images/decor/oeffnen_bild1.svg"},
        {"Bild2", 12840, ":/images/decor/oeffnen_bild2.svg"},
    };
    // Each drawing is rendered for the screen's pixel ratio, or 1.0 when there is no application
    // object.
    for (const auto& p : pictures) {
        QLabel* pic = makePicture(this, QString::fromUtf8(p.name), {p.left, 1920, 1200, 1200});
        pic->setPixmap(renderSvg(QString::fromUtf8(p.resource), platform::twipsSize(1200, 1200), ratio));
    }

    // Keeps the path label on the folder whenever the linked lists change folder.
    connect(d->lists, &platform::LinkedFileLists::folderChanged, this,
            [this](const QString& folder) { d->label("PfadAnzeigeFeld")->setText(QDir::toNativeSeparators(folder)); });
    // A single click previews, a double click loads, a selection without a click is handled by
    // fileSelected, and a new path counts as a refill.
    connect(d->dateienFeld, &platform::FileList::fileClicked, this, [this](const QString& name) { PeekCardFile(name); });
    connect(d->dateienFeld, &platform::FileList::fileDoubleClicked, this, [this](const QString&) { LoadCardFile(); });
    connect(d->dateienFeld, &QListWidget::itemSelectionChanged, this, [this] { fileSelected(); });
    connect(d->dateienFeld, &platform::FileList::pathChanged, this, [this] { ++d->listGeneration; });
    connect(d->ok, &QAbstractButton::clicked, this, [this] { LoadCardFile(); });
    connect(d->okTaste, &QAbstractButton::clicked, this, [this] { reject(); });
    // The hourglass stays up while showWebForm runs and goes back to normal when it returns.
    connect(d->myWeb, &QAbstractButton::clicked, this, [this] {
        platform::ScreenPointer::hourglass();
        showWebForm(this);
        platform::ScreenPointer::normal();
    });
    // Goes back to the start folder as filled in above.
    connect(d->progVerz, &QPushButton::clicked, this, [this] { d->lists->setFolder(d->state.startFolder); });

    // 14160 by 9420 twips of client area, grown where a control reaches further.
    fixClientSize(this, 14160, 9420);

    // Opening.
    ThickBorder(this);
    platform::ScreenPointer::normal();
    CentreWindow(this);
    // The file list starts on the first kind's pattern, *.vkd.
    d->dateienFeld->setPattern(QString::fromUtf8(Kinds[0].filter));
    if (d->state.program == LearnerProgram::Merkzug)
        d->label("TextAnzeigeFeld")->setText(QString::fromUtf8(Kinds[0].hint));
    // Both learners open at the folder the program was started in; when it
    // cannot be read, at the program's own folder.
    if (!d->lists->setFolder(d->state.startFolder))
        d->lists->setFolder(QCoreApplication::applicationDirPath());
    // Written directly from the folder the lists ended on, whichever of the two setFolder calls
    // took.
    d->label("PfadAnzeigeFeld")->setText(QDir::toNativeSeparators(d->lists->folder()));
    // The keys go to the files first: arrows preview, Enter loads.
    d->dateienFeld->setFocus();
}

oeffnen::~oeffnen()
{
    delete d;
}

// Sets the tooltip on every mouse move over one of the three kind buttons; every event, these
// included, is still handed on to QDialog.
bool oeffnen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i)
            if (watched == d->command1[i])
                d->command1[i]->setToolTip(QString::fromUtf8(Kinds[i].moveToolTip));
    }
    return QDialog::eventFilter(watched, event);
}

// Indices outside 0..2 are ignored. The refill counter is raised here as well as by pathChanged,
// so a pending selection check from the old list is dropped.
void oeffnen::chooseKind(int index)
{
    if (index < 0 || index > 2)
        return;
    d->dateienFeld->setPattern(QString::fromUtf8(Kinds[index].filter));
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
    // No selection or more than one selected item does nothing.
    if (items.size() != 1)
        return;
    QListWidgetItem* item = items.first();
    if (d->dateienFeld->currentItem() != item)
        d->dateienFeld->setCurrentItem(item);
    const QString name = item->text();
    // Taken now, so the queued check can tell whether the list was refilled in between.
    const int generation = d->listGeneration;
    // Looked at once the event that selected it is done: by then a key has
    // previewed the file itself, and a mouse button is still held until its click.
    QTimer::singleShot(0, this, [this, name, generation] {
        // Dropped after a refill, or while a mouse button is down, because the click will preview
        // the file itself.
        if (generation != d->listGeneration || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        // Dropped when the selection moved on to another file or this exact path was already
        // previewed.
        if (d->dateienFeld->selectedFileName() != name
            || joinPath(d->dateienFeld->path(), name) == d->peekedPath)
            return;
        PeekCardFile(name);
    });
}

// Puts the preview back to the placeholders from labelTable; Datei_Prüfungsname and the path label
// are left as they are.
void oeffnen::clearPreview()
{
    d->label("TitelAnzeigeFeld")->setText(QStringLiteral("Titel"));
    d->label("MaxVokabelAnzeige")->setText(QStringLiteral("Vokabelmenge"));
    d->label("DatumsFeld")->setText(QStringLiteral("Datum"));
    d->label("DateiSpracheFeld")->clear();
    d->label("QuellTitelFeld")->clear();
    d->label("Quelle_der_Datei_Feld")->clear();
}

// An empty name does nothing. Any other name becomes selectedPath and is shown, even when nothing
// is read afterwards.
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

    // LoadCardFile refuses to load unless this path contains a dot.
    d->state.selectedPath = joinPath(d->dateienFeld->path(), name);
    d->peekedPath = d->state.selectedPath;
    d->label("PfadAnzeigeFeld")->setText(d->state.selectedPath);
    // The dot may be anywhere in the path: "C:\Daten.alt\README" is still read, while
    // "C:\Daten\README" stops here.
    if (!d->state.selectedPath.contains(QLatin1Char('.')))
        return;

    // A local, empty set goes to the reader, so a preview never changes state.set.
    cards::CardSet untouched;
    const cards::ReadResult r = cards::ReadCardFile(platform::toPath(d->state.selectedPath), true, untouched);
    // Shown before the status is checked, so even an invalid file shows its first line.
    d->label("Datei_Prüfungsname")->setText(platform::toQString(r.header.firstLine));
    // Unlike the other failures, this one keeps the previous file's title, count and date on
    // screen.
    if (r.status == cards::ReadStatus::InvalidFirstLine) {
        platform::messageBox(this, InvalidFileText, platform::MsgButtons::Ok);
        return;
    }
    if (r.status != cards::ReadStatus::Valid) {
        // Unreadable or cut short: say why, and show no header that is not this file's.
        clearPreview();
        platform::messageBox(this, QString::fromStdString(r.message), platform::MsgButtons::Ok,
                             platform::MsgIcon::Exclamation);
        return;
    }
    // Example: a header with 120 cards shows "Vokabeln: 120".
    d->label("MaxVokabelAnzeige")->setText(QStringLiteral("Vokabeln: ") + QString::number(r.header.cardCount));
    d->label("TitelAnzeigeFeld")->setText(platform::toQString(r.header.title));
    d->label("DatumsFeld")->setText(platform::toQString(r.header.date));
    d->label("DateiSpracheFeld")->setText(platform::toQString(r.header.language));
    d->label("QuellTitelFeld")->setText(platform::toQString(r.header.source));
    d->label("Quelle_der_Datei_Feld")->setText(platform::toQString(r.header.fontCode));
}

// Needs a selectedPath with a dot and a non-empty selected name; otherwise it returns and the
// dialog stays open. After a read it closes on success and failure alike.
void oeffnen::LoadCardFile()
{
    const QString name = d->dateienFeld->selectedFileName();
    if (!d->state.selectedPath.contains(QLatin1Char('.')) || name.isEmpty())
        return;
    // Cleared first, so any failed read leaves the caller seeing no loaded set.
    d->state.setLoaded = false;
    d->dateienFeld->setCursor(Qt::WaitCursor);

    // Built from the list's current folder and selection, not from selectedPath.
    const QString path = joinPath(d->dateienFeld->path(), name);
    // The reader replaces the set only after a complete, valid read.
    const cards::ReadResult r = cards::ReadCardFile(platform::toPath(path), false, d->state.set);
    d->dateienFeld->unsetCursor();
    if (r.status == cards::ReadStatus::InvalidFirstLine) {
        platform::messageBox(this, InvalidFileText, platform::MsgButtons::Ok);
    } else if (r.status != cards::ReadStatus::Valid) {
        platform::messageBox(this, QString::fromStdString(r.message), platform::MsgButtons::Ok,
                             platform::MsgIcon::Exclamation);
    } else {
        // The callback gets the count of the newly loaded set as text, before setLoaded is raised.
        if (d->setMaxVokFeld)
            d->setMaxVokFeld(QString::number(d->state.set.cardCount));
        d->state.setLoaded = true;
    }
    // Resets the pointer and closes whatever the outcome of the read.
    platform::ScreenPointer::normal();
    accept();
}

// The dialog lives on the heap only for the modal run and is deleted right after runModal returns.
void showOpenDialog(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld, QWidget* parent)
{
    auto* dialog = new oeffnen(state, std::move(setMaxVokFeld), parent);
    platform::runModal(dialog);
    delete dialog;
}

} // namespace shared_ui
