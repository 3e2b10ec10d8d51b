#include "learn/LearnerWindow.h"

#include "cardfiles/QtCardText.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/Keyboard.h"
#include "shared_ui/ScreenReader.h"
#include "shared_ui/StartFile.h"
#include "shared_ui/WindowHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace learn {

LearnerWindow::LearnerWindow(shared_ui::LearnerState& state, Random& random, Variant variant, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_learning(variant, state.set, state.setLoaded, *this, random)
    , m_spaceHold([this] { spaceDown(); }, [this] { spaceUp(); })
    , m_announcer(this, [this] { announceFaces(); })
{
    m_spaceSettle = new QTimer(this);
    m_spaceSettle->setSingleShot(true);
    // A repeat's press follows its release at once; this is long past that,
    // and too short to be seen.
    m_spaceSettle->setInterval(40);
    connect(m_spaceSettle, &QTimer::timeout, this, [this] { m_spaceHold.settle(); });
    m_client = shared_ui::makeClientArea(this);
    // With the keyboard on it, the client area is the card: Space turns it.
    m_client->setAccessibleName(QStringLiteral("Karte"));
}

void LearnerWindow::showAtStart(const QString& startFile)
{
    if (!startFile.isEmpty())
        shared_ui::setStartFile(this, startFile);
    shared_ui::CentreWindow(this);
    show();
    const auto start = [this] { windowStart(); };
    if (startFile.isEmpty())
        shared_ui::afterFirstPaint(this, start);
    else
        QTimer::singleShot(0, this, start);
}

void LearnerWindow::buildFromTable(const QList<shared_ui::ControlRow>& rows, const QList<shared_ui::LookRow>& looks,
                                   int clientWidth, int clientHeight, const QList<shared_ui::ShownPlace>& frames)
{
    m_controls = shared_ui::buildControls(m_client, rows);
    shared_ui::applyLooks(m_controls, looks, shared_ui::ButtonImageStore::learners());
    shared_ui::fixClientSizeWithFrames(this, clientWidth, clientHeight, m_controls, frames);
    m_titelText = m_controls.get<QLabel>(QStringLiteral("TitelText"));
    m_infoFeld = m_controls.get<QLabel>(QStringLiteral("InfoFeld"));
    m_maxVokFeld = m_controls.get<QLineEdit>(QStringLiteral("MaxVokFeld"));
    // The text box has no caption; screen readers get its meaning.
    m_maxVokFeld->setAccessibleName(QStringLiteral("Gesamt"));
    // The title on the header bar is read as "Titel" with its text.
    shared_ui::readAsNamedValue(m_titelText, QStringLiteral("Titel"));
}

void LearnerWindow::setUpKeyboard(const QRect& cardArea, const QStringList& tabOrder)
{
    shared_ui::frameWhileFocused(m_client, cardArea);
    shared_ui::setTabChain(m_controls, tabOrder, m_client);
}

void LearnerWindow::keyPressEvent(QKeyEvent* event)
{
    // Space reaches the window only when no button or text box took it.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        m_spaceHold.press(event->isAutoRepeat());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void LearnerWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (m_spaceHold.release(event->isAutoRepeat()))
            m_spaceSettle->start();
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void LearnerWindow::changeEvent(QEvent* event)
{
    // A modal window or another program took the keyboard while Space was
    // down: its release goes elsewhere, so the hold ends here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_spaceHold.cancel();
    QMainWindow::changeEvent(event);
}

bool LearnerWindow::event(QEvent* event)
{
    // A modal window of our own opened while Space was down.
    if (event->type() == QEvent::WindowBlocked)
        m_spaceHold.cancel();
    return QMainWindow::event(event);
}

bool LearnerWindow::focusNextPrevChild(bool next)
{
    // Tab passes over controls the help frame covers, as the mouse cannot reach them.
    QWidget* start = focusWidget();
    for (int step = 0; step < 100; ++step) {
        if (!QMainWindow::focusNextPrevChild(next))
            return false;
        QWidget* now = focusWidget();
        if (!now || now == start || !shared_ui::isCovered(now))
            return true;
    }
    return true;
}

QString LearnerWindow::title() const
{
    return cardfiles::toQString(m_state.set.title);
}

void LearnerWindow::ApplyFonts()
{
    shared_ui::applyFonts(cardfiles::toQString(m_state.set.fontCode), m_wordFont, m_phoneticFont, m_cardFields);
}

void LearnerWindow::setFontSize(int index)
{
    if (shared_ui::setFontSizes(index, m_cardFields))
        ApplyFonts();
}

void LearnerWindow::endAtOnce()
{
    platform::endProcess();
}

void LearnerWindow::setTotalText(const QString& text)
{
    m_maxVokFeld->setText(text);
}

void LearnerWindow::setTitleText(const QString& text)
{
    shared_ui::setValueText(m_titelText, text);
}

} // namespace learn
