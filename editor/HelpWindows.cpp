#include "editor/HelpWindows.h"

#include "editor/HelpTables.h"
#include "phonetic/PhoneticKeys.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/WindowHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <memory>

namespace editor {

namespace {

using shared_ui::ButtonImageStore;
using phonetic::KeyboardView;
using phonetic::keyboardPicture;

const QColor White(255, 255, 255);
const QColor Cyan(0, 255, 255);
const QColor Yellow(255, 255, 0);

// Centres the window again as it comes on screen: only then is its frame,
// and so its outer size, known.
class CentreWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            shared_ui::CentreWindow(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

// What all three windows share: grey, fixed size, their controls from the
// table, the close button, and the opening steps.
shared_ui::Controls buildHelpWindow(QWidget* window, const QString& name, const QString& title, WindowSize size,
                                    const QList<shared_ui::ControlRow>& rows,
                                    const QList<shared_ui::LookRow>& looks)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, platform::formGrey());
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    shared_ui::Controls controls = shared_ui::buildControls(window, rows);
    // The table makes plain pictures without their hint; these pictures have one.
    for (const shared_ui::ControlRow& row : rows)
        if (row.kind == shared_ui::ControlKind::Picture && !row.toolTip.isEmpty()) {
            controls.widget(row.name)->setToolTip(row.toolTip);
            controls.widget(row.name)->setAccessibleName(row.toolTip);
        }
    shared_ui::applyLooks(controls, looks, ButtonImageStore::editor());
    auto* ok = controls.get<QAbstractButton>(QStringLiteral("OKTaste"));
    ok->setAccessibleName(QStringLiteral("OK"));
    QObject::connect(ok, &QAbstractButton::clicked, window, [window] {
        // Unloading shows the hourglass.
        platform::ScreenPointer::hourglass();
        window->close();
        platform::ScreenPointer::normal();
        // The keyboard goes back to the window below, also where no window manager hands it on.
        shared_ui::takeFocusBack(window->parentWidget());
    });
    // Escape closes the window as its close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, ok, &QAbstractButton::click);
    shared_ui::fixClientSize(window, size.width, size.height);

    // Opening: the default pointer, centred, the sunken edge.
    platform::ScreenPointer::normal();
    shared_ui::CentreWindow(window);
    shared_ui::ThickBorder(window);
    window->installEventFilter(new CentreWhenShown(window));
    return controls;
}

// The help window of this kind that the editor has open, if any; a closed one
// is on its way out and does not count.
template<class Window>
Window* openWindow(QWidget* editorWindow)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()
                                                     && window->parentWidget() == editorWindow)
            return window;
    return nullptr;
}

template<class Window>
void showBeside(QWidget* editorWindow)
{
    if (Window* open = openWindow<Window>(editorWindow)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new Window(editorWindow);
    window->show();
    window->activateWindow();
}

} // namespace

void showHilfe1(QWidget* editorWindow) { showBeside<Hilfe1>(editorWindow); }

void showHilfe2(QWidget* editorWindow) { showBeside<Hilfe2>(editorWindow); }

// ---- Hilfe1 ----

Hilfe1::Hilfe1(QWidget* editorWindow)
    : QWidget(editorWindow, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildHelpWindow(this, QStringLiteral("Hilfe1"), Hilfe1Title, Hilfe1Size, hilfe1Controls(),
                                 hilfe1Looks());
}

// ---- Hilfe2 ----

Hilfe2::Hilfe2(QWidget* editorWindow)
    : QWidget(editorWindow, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The pictures of the keys come from the font's key table and the font itself.
    const KeyboardView views[] = {KeyboardView::LowerCase, KeyboardView::UpperCase, KeyboardView::Special};
    m_controls = buildHelpWindow(this, QStringLiteral("Hilfe2"), Hilfe2Title, Hilfe2Size, hilfe2Controls(),
                                 hilfe2Looks());
    for (int i = 0; i < hilfe2Views().size(); ++i)
        m_controls.get<QLabel>(hilfe2Views()[i].picture)->setPixmap(keyboardPicture(views[i]));

    connect(m_controls.get<QAbstractButton>(QStringLiteral("Drehen")), &QAbstractButton::clicked, this,
            &Hilfe2::turn);
    connect(m_controls.get<QAbstractButton>(QStringLiteral("Command1")), &QAbstractButton::clicked, this,
            &Hilfe2::openHilfe3);

    // The portrait follows the pointer over the window and the controls that matter to it.
    setMouseTracking(true);
    installEventFilter(this);
    QStringList watched = Hilfe2ReadingControls;
    watched << Hilfe2SmileControl << Hilfe2WinkControl;
    for (const QString& name : watched) {
        QWidget* w = m_controls.widget(name);
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    showPortrait(QStringLiteral("Portrait2"));
    turn();
}

void Hilfe2::turn()
{
    showPortrait(QStringLiteral("Portrait3"));
    m_view = (m_view + 1) % int(hilfe2Views().size());
    const KeyView& view = hilfe2Views()[m_view];
    m_controls.get<QLabel>(QStringLiteral("Schrift"))->setPixmap(m_controls.get<QLabel>(view.picture)->pixmap());
    m_controls.get<QLabel>(QStringLiteral("Label2"))->setText(view.name);
}

void Hilfe2::openHilfe3()
{
    auto hilfe3 = std::make_unique<Hilfe3>(this);
    platform::runModal(hilfe3.get());
    hilfe3.reset();
    close();
    shared_ui::takeFocusBack(parentWidget());
}

void Hilfe2::showPortrait(const QString& name)
{
    m_controls.get<QLabel>(QStringLiteral("Zeichnung"))->setPixmap(m_controls.get<QLabel>(name)->pixmap());
}

bool Hilfe2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // A move reaches the control first and may then reach the window; what
        // lies under the pointer decides, so both give the same answer.
        const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        const QWidget* under = childAt(at);
        const QString name = under ? under->objectName() : QString();
        if (!under || name == Hilfe2WinkControl)
            showPortrait(QStringLiteral("Portrait3"));
        else if (name == Hilfe2SmileControl)
            showPortrait(QStringLiteral("Portrait2"));
        else if (Hilfe2ReadingControls.contains(name))
            showPortrait(QStringLiteral("Portrait1"));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Hilfe3 ----

Hilfe3::Hilfe3(QWidget* parent)
    : QDialog(parent)
{
    m_controls = buildHelpWindow(this, QStringLiteral("Hilfe3"), Hilfe3Title, Hilfe3Size, hilfe3Controls(),
                                 hilfe3Looks());
    shared_ui::applyLooks(m_controls, hilfe3Flags(), ButtonImageStore::editor2());
    const QStringList& languages = hilfe3Languages();
    for (int i = 0; i < ExampleCount; ++i) {
        auto* flag = m_controls.get<QAbstractButton>(QStringLiteral("Beispiel"), i);
        if (flag->toolTip().isEmpty())
            flag->setAccessibleName(languages[i]);
        connect(flag, &QAbstractButton::clicked, this, [this, i] { showExample(i); });
    }
    for (int k = 0; k < PairCount; ++k) {
        setPair(k, m_controls.get<QPushButton>(QStringLiteral("Zeichen_normal"), k)->text());
        connect(m_controls.get<QAbstractButton>(QStringLiteral("Zeichen_normal"), k), &QAbstractButton::clicked,
                this, [this, k] { clickPair(k, false); });
        connect(m_controls.get<QAbstractButton>(QStringLiteral("Zeichen_Lautschrift"), k),
                &QAbstractButton::clicked, this, [this, k] { clickPair(k, true); });
    }
}

void Hilfe3::setPair(int k, const QString& character)
{
    // A screen reader hears what the button shows, not its control name.
    auto* key = m_controls.get<QPushButton>(QStringLiteral("Zeichen_normal"), k);
    auto* sign = m_controls.get<QPushButton>(QStringLiteral("Zeichen_Lautschrift"), k);
    key->setText(character);
    sign->setText(character);
    if (character.trimmed().isEmpty()) {
        key->setAccessibleName(QStringLiteral("Taste %1, leer").arg(k + 1));
        sign->setAccessibleName(QStringLiteral("Lautzeichen %1, leer").arg(k + 1));
    } else {
        key->setAccessibleName(QString::fromUtf8("Taste „%1“").arg(character));
        sign->setAccessibleName(QString::fromUtf8("Lautzeichen der Taste „%1“").arg(character));
    }
}

void Hilfe3::showExample(int index)
{
    for (int k = 0; k < PairCount; ++k)
        setPair(k, QString());
    // The same key stands in both rows; their fonts make the difference.
    const QString example = hilfe3Examples().value(index);
    for (int k = 0; k < example.size() && k < PairCount; ++k)
        setPair(k, example.at(k));
}

void Hilfe3::clickPair(int index, bool signRow)
{
    auto* key = m_controls.get<QPushButton>(QStringLiteral("Zeichen_normal"), index);
    auto* sign = m_controls.get<QPushButton>(QStringLiteral("Zeichen_Lautschrift"), index);
    const bool white = key->palette().color(QPalette::Button) == White;
    const QColor colour = !white ? White : signRow ? Cyan : Yellow;
    for (QPushButton* b : {key, sign}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, colour);
        b->setPalette(pal);
    }
}

} // namespace editor
