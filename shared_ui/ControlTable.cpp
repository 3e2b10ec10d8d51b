/*
 * Builds a window's controls from table rows and keeps them by name in Controls, in the order they
 * were made. buildControls comes first; applyLooks, connectCommands, toggleShown, installHints and
 * fixClientSizeWithFrames then find controls by name in the Controls it returns. A missing name or
 * a control of the wrong type ends the program through qFatal. addMenu builds a menu from rows of
 * its own and makes Escape leave the menu bar.
 */
#include "shared_ui/ControlTable.h"

#include "shared_ui/ScreenReader.h"

#include "platform/ImageButton.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "platform/AccessibleName.h"
#include "shared_ui/SvgPicture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>

namespace shared_ui {

namespace {

// Passes each kind to its maker; the tooltip is set here for the kinds whose maker takes none.
QWidget* makeControl(QWidget* parent, const ControlRow& row)
{
    switch (row.kind) {
    case ControlKind::Label: {
        QLabel* l = makeLabel(parent, row.name, row.place, row.text, row.look);
        l->setToolTip(row.toolTip);
        return l;
    }
    case ControlKind::TextBox: {
        QLineEdit* t = makeTextBox(parent, row.name, row.place, row.text, row.look);
        t->setToolTip(row.toolTip);
        return t;
    }
    case ControlKind::TextArea: {
        QPlainTextEdit* t = makeTextArea(parent, row.name, row.place, row.text, row.look);
        t->setToolTip(row.toolTip);
        return t;
    }
    case ControlKind::PushButton:
        return makePushButton(parent, row.name, row.place, row.text, row.look, row.toolTip);
    case ControlKind::PicturePushButton:
        return makePicturePushButton(parent, row.name, row.place, row.picture, row.text, row.look, row.toolTip);
    case ControlKind::ImageButton:
        return makeImageButton(parent, row.name, row.place, row.toolTip);
    case ControlKind::Header: {
        platform::ImageButton* b = makeImageButton(parent, row.name, row.place, row.toolTip);
        b->setStretch(true);
        return b;
    }
    case ControlKind::Picture: {
        QLabel* l = makePicture(parent, row.name, row.place);
        l->setToolTip(row.toolTip);
        if (!row.toolTip.trimmed().isEmpty())
            platform::nameByToolTip(l); // a picture has no text of its own to read
        if (!row.picture.isEmpty())
            l->setPixmap(drawPicture(row.picture));
        return l;
    }
    case ControlKind::Frame:
        return makeFrame(parent, row.name, row.place, row.text);
    case ControlKind::Line:
        return makeLine(parent, row.name, row.place, row.look.foreground);
    case ControlKind::Shape:
        return makeShape(parent, row.name, row.place, row.look.background);
    case ControlKind::Custom: {
        // The row's make must return a widget; the builder then names it and places it from twips,
        // like every other kind.
        QWidget* w = row.make(parent, row);
        w->setObjectName(row.name);
        w->setGeometry(platform::twipsRect(row.place.left, row.place.top, row.place.width, row.place.height));
        return w;
    }
    }
    return nullptr;
}

} // namespace

QWidget* Controls::widget(const QString& name) const
{
    // value() gives null for an unknown name, so widget() never returns null: it stops the program
    // instead.
    QWidget* w = m_byName.value(name);
    if (!w) {
        qFatal("Controls: the window has no control \"%s\"", qPrintable(name));
        std::abort();
    }
    return w;
}

bool Controls::contains(const QString& name) const
{
    return m_byName.contains(name);
}

void Controls::insert(const QString& name, QWidget* control)
{
    // A replaced name keeps its place in the creation order and is never listed twice.
    if (m_byName.contains(name)) {
        for (Entry& e : m_entries)
            if (e.first == name)
                e.second = control;
    } else {
        m_entries.append({name, control});
    }
    m_byName.insert(name, control);
}

void Controls::wrongType(const QString& name, const char* wanted, const QWidget* found)
{
    // found is never null here, because get() calls widget() first and widget() stops on a missing
    // name.
    qFatal("Controls: \"%s\" is a %s, not a %s", qPrintable(name), found->metaObject()->className(), wanted);
    std::abort();
}

QWidget* makeClientArea(QMainWindow* window)
{
    auto* client = new QWidget(window);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, platform::formGrey());
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    client->setFocusPolicy(Qt::StrongFocus);
    window->setCentralWidget(client);
    return client;
}

Controls buildControls(QWidget* parent, const QList<ControlRow>& rows)
{
    Controls controls;
    for (const ControlRow& row : rows) {
        QWidget* w = makeControl(parent, row);
        // Flags are applied after the control is made, so a Hidden row is still created and
        // placed.
        if (row.flags.testFlag(RowFlag::ClickFocus))
            w->setFocusPolicy(Qt::ClickFocus);
        if (row.flags.testFlag(RowFlag::Hidden))
            w->hide();
        // A second row with the same name replaces the first in both the lookup and the order; the
        // first widget stays on parent.
        controls.insert(row.name, w);
    }
    return controls;
}

void fixClientSizeWithFrames(QWidget* window, int widthTwips, int heightTwips, const Controls& controls,
                             const QList<ShownPlace>& shownAt)
{
    // Frames are moved for a moment to where they appear when shown, so fixClientSize counts them
    // there, and are then put back where they were.
    QList<std::pair<QWidget*, QPoint>> parked;
    for (const ShownPlace& s : shownAt) {
        QWidget* frame = controls.widget(s.control);
        parked.append({frame, frame->pos()});
        frame->move(platform::twips(s.left), platform::twips(s.top));
    }
    fixClientSize(window, widthTwips, heightTwips);
    for (const auto& [frame, pos] : parked)
        frame->move(pos);
}

void applyLooks(const Controls& controls, const QList<LookRow>& rows, const ButtonImageStore& store)
{
    for (const LookRow& row : rows) {
        QWidget* w = controls.widget(row.control);
        // Image buttons get both pictures; any other control must be a QLabel, or the program
        // stops.
        if (auto* b = qobject_cast<platform::ImageButton*>(w))
            setButtonLooks(b, store, row.normal, row.pressed, row.pointers);
        else
            controls.get<QLabel>(row.control)->setPixmap(store.Get(row.normal));
    }
}

void connectCommands(const Controls& controls, const QList<CommandRow>& rows, QObject* receiver)
{
    for (const CommandRow& row : rows)
        QObject::connect(controls.get<QAbstractButton>(row.control), &QAbstractButton::clicked, receiver,
                         row.command);
}

void toggleShown(const Controls& controls, const QStringList& names)
{
    if (names.isEmpty())
        return;
    // The first control alone decides: if it is hidden, all are shown; otherwise all are hidden,
    // whatever state the others are in.
    const bool show = controls.widget(names.first())->isHidden();
    for (const QString& name : names)
        controls.widget(name)->setVisible(show);
}

void installHints(const Controls& controls, QLabel* target, const QList<HintRow>& rows, const QStringList& alsoOver,
                  const std::function<void()>& also)
{
    // Only the controls named in alsoOver get also; the rest get an empty function.
    for (const HintRow& row : rows)
        setHint(controls.widget(row.control), target, row.text,
                alsoOver.contains(row.control) ? also : std::function<void()>());
}

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption, const QList<MenuRow>& rows,
               QObject* receiver)
{
    // Screen readers say each entry's shortcut with its name.
    readMenuShortcuts();
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // A menu closed with Escape leaves the bar holding the keyboard, where
    // the next Space or Enter would open a menu again: the keyboard goes back
    // where it was, as a second Escape would send it. Moving on to the next
    // menu of the bar leaves a menu open, and the bar alone.
    QObject::connect(menu, &QMenu::aboutToHide, bar, [bar] {
        // A zero-delay timer lets the hide finish. If the user has moved on to the next menu, a
        // popup is then active and the bar is left alone.
        QTimer::singleShot(0, bar, [bar] {
            if (bar->hasFocus() && !QApplication::activePopupWidget()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar, &escape);
            }
        });
    });
    for (const MenuRow& row : rows) {
        // A separator still gets the row's name, so it can be found by objectName.
        if (row.caption.isEmpty()) {
            menu->addSeparator()->setObjectName(row.name);
            continue;
        }
        QAction* a = menu->addAction(row.caption);
        a->setObjectName(row.name);
        a->setShortcut(row.key);
        // Window context lets the key work anywhere in this window, not only while the menu is
        // open.
        a->setShortcutContext(Qt::WindowShortcut);
        // Rows without a command are left unconnected; deferred rows are queued so the trigger
        // returns first.
        if (row.command)
            QObject::connect(a, &QAction::triggered, receiver, row.command,
                             row.deferred ? Qt::QueuedConnection : Qt::AutoConnection);
    }
    return menu;
}

TextLook textLook(double points, bool bold, Qt::Alignment align)
{
    TextLook l;
    l.points = points;
    l.bold = bold;
    l.align = align;
    return l;
}

TextLook boxed(TextLook look)
{
    // Works on a copy, so the look passed in stays unchanged and boxed(textLook(...)) can be used
    // inline in a table.
    look.background = Qt::white;
    look.border = true;
    return look;
}

} // namespace shared_ui
