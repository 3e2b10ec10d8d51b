#include "platform/WindowStyle.h"

#include <QChildEvent>
#include <QEvent>
#include <QFrame>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

const char* const EdgeName = "platformSunkenEdge";

// A frame drawn over the client area: it paints only its 2-pixel sunken border, lets
// every mouse event through, and follows the window's size. Kept above the window's
// other children, which may be added after it.
class SunkenEdge : public QFrame {
public:
    explicit SunkenEdge(QWidget* window) : QFrame(window)
    {
        setObjectName(QLatin1String(EdgeName));
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // the 2-pixel Windows client edge
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        follow();
        show();
    }

    void follow()
    {
        QWidget* w = parentWidget();
        QRect r = w->rect();
        // Under a menu bar, as the system edge sits below the menu.
        if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->menuWidget() && mw->menuWidget()->isVisible())
            r.setTop(mw->menuWidget()->geometry().bottom() + 1);
        setGeometry(r);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parentWidget()) {
            switch (e->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::LayoutRequest:
                follow();
                break;
            case QEvent::ChildAdded:
                if (static_cast<QChildEvent*>(e)->child() != this && !m_raisePending) {
                    // The new child is not placed yet; raise once the loop is back.
                    m_raisePending = true;
                    QTimer::singleShot(0, this, [this] {
                        m_raisePending = false;
                        follow();
                    });
                }
                break;
            default:
                break;
            }
        }
        return QFrame::eventFilter(watched, e);
    }

private:
    bool m_raisePending = false;
};

} // namespace

void addSunkenEdge(QWidget* w)
{
    if (!w || hasSunkenEdge(w))
        return;
    new SunkenEdge(w);
}

bool hasSunkenEdge(const QWidget* w)
{
    return w && w->findChild<QFrame*>(QLatin1String(EdgeName), Qt::FindDirectChildrenOnly);
}

} // namespace platform
