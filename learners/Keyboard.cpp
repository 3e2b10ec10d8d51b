#include "learners/Keyboard.h"

#include "platform/ImageButton.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace learners {

using namespace shared_ui;

namespace {

// Space or Enter on a control that is no button (a link label) runs its command once.
class KeyPresses : public QObject {
public:
    KeyPresses(QWidget* control, std::function<void()> pressed) : QObject(control), m_pressed(std::move(pressed))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool press = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!press || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (!k->isAutoRepeat() && m_pressed)
            m_pressed();
        return true;
    }

private:
    std::function<void()> m_pressed;
};

// The keyboard given to `from` (a click on the bare window, the window taking
// it back after a dialog) goes on to `to`. Not a focus proxy: Tab would then
// pass over `to`.
class PassFocus : public QObject {
public:
    PassFocus(QWidget* from, QWidget* to) : QObject(from), m_to(to) { from->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_to->setFocus(static_cast<QFocusEvent*>(e)->reason());
        return false;
    }

private:
    QWidget* m_to;
};

// Paints the frame around the card area while the owner has the keyboard.
class FocusArea : public QObject {
public:
    // `holder` takes the keyboard for the owner (its focus proxy), or is the owner.
    FocusArea(QWidget* owner, const QRect& area, QWidget* holder)
        : QObject(owner)
        , m_owner(owner)
        , m_holder(holder)
        , m_area(area)
    {
        owner->installEventFilter(this);
        if (holder != owner)
            holder->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched == m_holder)
                m_owner->update(m_area.adjusted(-Margin - 2, -Margin - 2, Margin + 2, Margin + 2));
            break;
        case QEvent::Paint:
            if (watched == m_owner && m_holder->hasFocus() && !coveredWhole()) {
                QPainter p(m_owner);
                platform::drawFocusFrame(p, m_area.adjusted(-Margin - 2, -Margin - 2, Margin + 2, Margin + 2));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A shown frame lying over the whole area (the help frame) hides the card and its frame.
    bool coveredWhole() const
    {
        for (auto* frame : m_owner->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (!frame->isHidden() && frame->geometry().contains(m_area))
                return true;
        return false;
    }

    static constexpr int Margin = 3;
    QWidget* m_owner;
    QWidget* m_holder;
    QRect m_area;
};

} // namespace

void pressableByKeyboard(QWidget* label, std::function<void()> pressed)
{
    label->setFocusPolicy(Qt::TabFocus);
    // Just inside its own border, which is drawn over the edge.
    frameWhileFocused(label, label->rect().adjusted(6, 6, -6, -6));
    new KeyPresses(label, std::move(pressed));
}

void frameWhileFocused(QWidget* owner, const QRect& area)
{
    new FocusArea(owner, area, owner);
}

QWidget* makeCardControl(QWidget* client, const QRect& area)
{
    // Invisible and under every field: the fields show the card, the mouse
    // reaches them as before, and a click on the bare window still gives the
    // card the keyboard (through the client area, which passes it on).
    auto* card = new QWidget(client);
    card->setObjectName(QStringLiteral("Karte"));
    card->setAccessibleName(QStringLiteral("Karte"));
    card->setGeometry(area);
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->setAttribute(Qt::WA_NoSystemBackground);
    card->setFocusPolicy(Qt::StrongFocus);
    card->lower();
    new PassFocus(client, card);
    new FocusArea(client, area, card);
    return card;
}

bool isCovered(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return false;
    const QWidget* top = parent->childAt(control->geometry().center());
    if (!top || top == control || control->isAncestorOf(top))
        return false;
    // Only a frame covers: a label lying over a picture (the title over the
    // header bar) acts for it.
    for (const QWidget* w = top; w && w != parent; w = w->parentWidget())
        if (qobject_cast<const QGroupBox*>(w))
            return true;
    return false;
}

} // namespace learners
