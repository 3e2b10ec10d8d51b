#include "shared_ui/WindowHelpers.h"

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/WindowStyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace shared_ui {

void CentreWindow(QWidget* w)
{
    if (!w)
        return;
    QScreen* screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The outer size counts; before the first showing it equals the client size.
    const QSize size = w->isVisible() ? w->frameGeometry().size() : w->size();
    // Integer halves may go negative when the window is larger than the screen:
    // its centre still lands on the screen's centre.
    const int left = area.x() + (area.width() - size.width()) / 2;
    const int top = area.y() + (area.height() - size.height()) / 2;
    w->move(left, top);
}

void ThickBorder(QWidget* w)
{
    if (!w)
        return;
    platform::addSunkenEdge(w);
    w->raise();
}

void OpenInBrowser(QWidget* w, const QString& address)
{
    platform::ScreenPointer::hourglass();
    const bool opened = platform::openUrl(address);
    platform::ScreenPointer::normal();
    if (!opened)
        platform::messageBox(w, noBrowserMessage(address), platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

QString noBrowserMessage(const QString& address)
{
    return QStringLiteral("Die Webseite konnte nicht geöffnet werden: Es wurde kein Webbrowser gefunden.\r\n\r\n"
                          "Die Adresse lautet:\r\n%1\r\n\r\n"
                          "Sie können die Adresse hier mit der Maus markieren, kopieren und in einen Browser "
                          "einfügen.")
        .arg(address);
}

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* w, std::function<void()> then) : QObject(w), m_then(std::move(then)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // The paint reaches the screen when this event is done; the queued
            // call runs after that.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(m_then));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void afterFirstPaint(QWidget* w, std::function<void()> then)
{
    if (w)
        w->installEventFilter(new FirstPaint(w, std::move(then)));
}

void takeFocusBack(QWidget* w)
{
    if (w && w->isVisible())
        w->activateWindow();
}

} // namespace shared_ui
