/*
 * Filters mouse events on a title label so that it acts as the header picture below it: a press or
 * double click shows the pressed picture, and the release of the last held button brings back the
 * normal picture and runs the callback only for a left press released inside the label.
 */
#include "learners/HeaderTitle.h"

#include "platform/ImageButton.h"

#include <QLabel>
#include <QMouseEvent>

namespace learners {

HeaderTitle::HeaderTitle(QLabel* title, platform::ImageButton* header, Picture normal, Picture pressed,
                         std::function<void()> clicked)
    : QObject(title)
    , m_title(title)
    , m_header(header)
    , m_normal(std::move(normal))
    , m_pressed(std::move(pressed))
    , m_clicked(std::move(clicked))
{
    title->installEventFilter(this);
}

bool HeaderTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_title)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The second press of a double click disarms, so its release runs nothing; a press of
        // another button disarms too.
        m_armed = event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton;
        m_header->setPicture(m_pressed);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() != Qt::NoButton)
            return true; // another button is still held
        m_header->setPicture(m_normal);
        const bool click = m_armed && e->button() == Qt::LeftButton &&
                           m_title->rect().contains(e->position().toPoint());
        m_armed = false;
        if (click && m_clicked)
            m_clicked();
        return true;
    }
    default:
        return false;
    }
}

} // namespace learners
