#include "shared_ui/ControlTable.h"

#include "platform/ImageButton.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"

#include <QGroupBox>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace shared_ui {

namespace {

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
        // A window's keys go to the window, not to a counter with its text cursor.
        t->setFocusPolicy(Qt::ClickFocus);
        return t;
    }
    case ControlKind::PushButton:
        return makePushButton(parent, row.name, row.place, row.text, row.look, row.toolTip);
    case ControlKind::ImageButton:
        return makeImageButton(parent, row.name, row.place, row.toolTip);
    case ControlKind::Header: {
        platform::ImageButton* b = makeImageButton(parent, row.name, row.place, row.toolTip);
        b->setStretch(true);
        return b;
    }
    case ControlKind::Picture:
        return makePicture(parent, row.name, row.place);
    case ControlKind::Frame: {
        QGroupBox* g = makeFrame(parent, row.name, row.place, row.text);
        g->hide();
        return g;
    }
    }
    return nullptr;
}

} // namespace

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
    for (const ControlRow& row : rows)
        controls.insert(row.name, makeControl(parent, row));
    return controls;
}

void applyLooks(const Controls& controls, const QList<LookRow>& rows, const ButtonImageStore& store)
{
    for (const LookRow& row : rows) {
        QWidget* w = controls.value(row.control);
        if (auto* b = qobject_cast<platform::ImageButton*>(w))
            setButtonLooks(b, store, row.normal, row.pressed);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setPixmap(store.Get(row.normal));
    }
}

void toggleShown(const Controls& controls, const QStringList& names)
{
    if (names.isEmpty() || !controls.value(names.first()))
        return;
    const bool show = controls.value(names.first())->isHidden();
    for (const QString& name : names)
        if (QWidget* w = controls.value(name))
            w->setVisible(show);
}

void installHints(const Controls& controls, QLabel* target, const QList<HintRow>& rows, const QStringList& alsoOver,
                  const std::function<void()>& also)
{
    for (const HintRow& row : rows)
        setHint(controls.value(row.control), target, row.text,
                alsoOver.contains(row.control) ? also : std::function<void()>());
}

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption, const QList<MenuRow>& rows,
               QObject* receiver)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    for (const MenuRow& row : rows) {
        if (row.caption.isEmpty()) {
            menu->addSeparator()->setObjectName(row.name);
            continue;
        }
        QAction* a = menu->addAction(row.caption);
        a->setObjectName(row.name);
        a->setShortcut(row.key);
        a->setShortcutContext(Qt::WindowShortcut);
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
    look.background = Qt::white;
    look.border = true;
    return look;
}

} // namespace shared_ui
