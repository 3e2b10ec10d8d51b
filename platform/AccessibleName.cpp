#include "platform/AccessibleName.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

class ToolTipName : public QObject {
public:
    ToolTipName(QWidget* control, QString fallback) : QObject(control), m_control(control), m_fallback(std::move(fallback))
    {
        control->installEventFilter(this);
    }

    void setFallback(const QString& fallback) { m_fallback = fallback; }

    // Gives the name again, unless the window has named the control otherwise.
    void follow()
    {
        if (m_control->accessibleName() != m_given)
            return;
        const QString tip = m_control->toolTip().trimmed();
        m_given = tip.isEmpty() ? m_fallback : tip;
        m_control->setAccessibleName(m_given);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ToolTipChange)
            follow();
        return false;
    }

private:
    QWidget* m_control;
    QString m_fallback;
    QString m_given; // the name this rule gave last
};

} // namespace

void nameByToolTip(QWidget* control, const QString& fallback)
{
    if (!control)
        return;
    ToolTipName* rule = nullptr;
    for (QObject* child : control->children())
        if (auto* r = dynamic_cast<ToolTipName*>(child))
            rule = r;
    if (rule)
        rule->setFallback(fallback);
    else
        rule = new ToolTipName(control, fallback);
    rule->follow();
}

} // namespace platform
