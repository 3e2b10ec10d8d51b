#include "platform/System.h"

#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace platform {

// ---- screen-wide pointer ----

void ScreenPointer::hourglass()
{
    if (!QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
}

void ScreenPointer::normal()
{
    // Unwind every override, however it came about, so the default pointer is back.
    for (int guard = 0; QGuiApplication::overrideCursor() && guard < 100; ++guard)
        QGuiApplication::restoreOverrideCursor();
}

bool ScreenPointer::isHourglass()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// ---- ending the process ----

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<bool(const QString&)>& urlHandler()
{
    static std::function<bool(const QString&)> handler;
    return handler;
}

// Ends at once, the way the exit commands mean it: no close events (they could ask
// questions), no unwinding of nested modal loops, no destructors of windows that are
// half-way through a handler. Every card file is closed at the end of the call that
// opened it, so nothing is left to write; only the standard streams are flushed.
// Not every stream: flushing all takes the lock of each, and a thread reading
// from a service (the speech service's reader) holds its stream's lock for as
// long as it waits for the next line.
void realEndProcess()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace

void endProcess()
{
    if (endHandler())
        endHandler()();
    else
        realEndProcess();
}

void setEndProcessHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

// ---- web addresses ----

namespace {

// Only web, mail and local file addresses are handed on; anything else (javascript:,
// custom schemes that start programs) is refused.
QUrl checkedUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        url = QUrl::fromUserInput(trimmed);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("mailto") && scheme != QLatin1String("file")))
        return {};
    return url;
}

} // namespace

bool openUrl(const QString& address)
{
    const QUrl url = checkedUrl(address);
    if (url.isEmpty()) {
        qWarning("openUrl: refused address %s", qPrintable(address));
        return false;
    }
    if (urlHandler())
        return urlHandler()(address);
    // The desktop's browser, never a shell. False when no browser could be
    // started (none installed, no desktop to ask).
    return QDesktopServices::openUrl(url);
}

void setOpenUrlHandler(std::function<void(const QString&)> handler)
{
    if (!handler) {
        urlHandler() = {};
        return;
    }
    urlHandler() = [handler = std::move(handler)](const QString& address) {
        handler(address);
        return true;
    };
}

void setBrowserHandler(std::function<bool(const QString&)> handler) { urlHandler() = std::move(handler); }

// ---- clipboard ----

QString clipboardText()
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

void setClipboardText(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

// ---- modal showing ----

namespace {

struct ModalState {
    bool enabled = false;
    int shown = 0;
    std::deque<std::function<void(QDialog*)>> drivers;
};

ModalState& modalState()
{
    static ModalState state;
    return state;
}

} // namespace

int runModal(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // Without a window manager nobody hands a new window the keyboard: the
    // keys would go on to the blocked window below. Ask for it once it shows.
    QPointer<QDialog> shown(dialog);
    QTimer::singleShot(0, dialog, [shown] {
        if (shown && shown->isVisible())
            shown->activateWindow();
    });
    ModalState& m = modalState();
    if (m.enabled) {
        ++m.shown;
        std::function<void(QDialog*)> driver;
        if (!m.drivers.empty()) {
            driver = std::move(m.drivers.front());
            m.drivers.pop_front();
        }
        QPointer<QDialog> guard(dialog);
        // The zero timer fires once exec()'s loop runs, with the dialog on screen.
        QTimer::singleShot(0, dialog, [guard, driver = std::move(driver)] {
            if (driver)
                driver(guard.data());
            // A driver that forgot to close the dialog would hang the test for good.
            if (guard && guard->isVisible()) {
                if (driver)
                    qWarning("ModalTest: driver left %s open; rejected",
                             qPrintable(guard->objectName().isEmpty()
                                            ? QString::fromLatin1(guard->metaObject()->className())
                                            : guard->objectName()));
                guard->reject();
            }
        });
    }
    return dialog->exec();
}

namespace ModalTest {

void enable() { modalState().enabled = true; }

void queueDriver(std::function<void(QDialog*)> driver) { modalState().drivers.push_back(std::move(driver)); }

int shownCount() { return modalState().shown; }

void reset() { modalState() = ModalState(); }

} // namespace ModalTest

} // namespace platform
