#include "shared_ui/TabChain.h"

#include "platform/ImageButton.h"
#include "shared_ui/ControlTable.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace shared_ui {

namespace {

// The focus frame over a push button, whose own style shows the keyboard faintly.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        platform::drawFocusFrame(p, rect());
    }
};

// Space and Enter press a push button that has the keyboard: pressed while
// held, clicked once on release (outside a dialog Qt leaves Enter unused).
// A release counts only when no press follows at once: on X11 a held key
// repeats as release and press, not always marked, and would click again and
// again.
class ButtonKeys : public QObject {
public:
    explicit ButtonKeys(QPushButton* button) : QObject(button), m_button(button), m_ring(new FocusRing(button))
    {
        m_release.setSingleShot(true);
        m_release.setInterval(40);
        connect(&m_release, &QTimer::timeout, this, [this] {
            m_button->setDown(false);
            m_button->click();
        });
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            m_ring->setGeometry(m_button->rect());
            m_ring->show();
            m_ring->raise();
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            m_ring->hide();
            m_release.stop();
            m_button->setDown(false);
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pressKey = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!pressKey || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (k->isAutoRepeat())
            return true;
        if (e->type() == QEvent::KeyPress) {
            if (m_release.isActive())
                m_release.stop(); // a repeat: still held
            else
                m_button->setDown(true);
        } else if (m_button->isDown()) {
            m_release.start();
        }
        return true;
    }

private:
    QPushButton* m_button;
    FocusRing* m_ring;
    QTimer m_release;
};

} // namespace

void setTabChain(const Controls& controls, const QStringList& order, QWidget* first)
{
    QList<QWidget*> chain;
    if (first)
        chain << first;
    for (const QString& name : order)
        chain << controls.widget(name);
    setTabChain(chain);
    // The card area keeps its own way of taking the keyboard (a click on it).
    if (first)
        first->setFocusPolicy(Qt::StrongFocus);
}

void setTabChain(const QList<QWidget*>& order)
{
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || qobject_cast<QAbstractButton*>(w))
            w->setFocusPolicy(Qt::TabFocus);
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            push->setAutoDefault(false);
            new ButtonKeys(push);
        }
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace shared_ui
