/*
 * Names a control for screen readers from its tooltip, and keeps that name in step with later
 * tooltip changes. nameByToolTip attaches a ToolTipName child to the control; it filters the
 * control's events and copies the trimmed tooltip, or a fallback, into the accessible name
 * whenever the tooltip changes. For a button it also sets a dynamic property and installs, once
 * per process, an accessibility factory that gives marked QPushButtons a PushButtonAccessible.
 * That interface's description leaves out text that only repeats the name. An interface Qt built
 * before the button was marked is deleted, so the next query goes through the factory.
 */
#include "platform/AccessibleName.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

// Parented to the control, so it is deleted together with it. nameByToolTip reuses an existing one
// rather than adding a second.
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
        // m_given starts empty, so the first call names the control only if it has no accessible
        // name yet. A name the window set later, such as "Speichern", is never overwritten.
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
        // Returning false lets the tooltip change still reach the control itself.
        return false;
    }

private:
    QWidget* m_control;
    QString m_fallback;
    QString m_given; // the name this rule gave last
};

const char* const NamedByToolTipProperty = "platform_namedByToolTip";

QAccessibleInterface* toolTipNamedFactory(const QString& className, QObject* object)
{
    // Every other object gets nullptr, which leaves it to Qt's own interfaces.
    if (className == QLatin1String("QPushButton") && object && object->property(NamedByToolTipProperty).toBool())
        // Qt's own interface would describe it by that tooltip too, and
        // readers say "Datei öffnen" twice.
        return new PushButtonAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

PushButtonAccessible::PushButtonAccessible(QAbstractButton* button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

QAbstractButton* PushButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::State PushButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    return s;
}

QString PushButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(t);
        // When no accessible name is set, the caption is used with every '&' removed, so "&Öffnen"
        // is read as "Öffnen".
        return name.isEmpty() ? QString(button()->text()).remove(u'&') : name;
    }
    if (t == QAccessible::Description)
        return descriptionBeyondName(widget(), text(QAccessible::Name));
    return QAccessibleWidget::text(t);
}

QStringList PushButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void PushButtonAccessible::doAction(const QString& name)
{
    if (name == pressAction())
        button()->animateClick();
    else
        QAccessibleWidget::doAction(name);
}

QString descriptionBeyondName(const QWidget* control, const QString& name)
{
    QString description = control->accessibleDescription();
    if (description.isEmpty())
        description = control->toolTip();
    // The comparison trims both sides and ignores case. A tooltip " Datei öffnen " against the
    // name "datei öffnen" yields no description.
    if (description.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    return description;
}

void nameByToolTip(QWidget* control, const QString& fallback)
{
    if (!control)
        return;
    if (qobject_cast<QAbstractButton*>(control) && !control->property(NamedByToolTipProperty).toBool()) {
        static const bool installed = [] {
            QAccessible::installFactory(toolTipNamedFactory);
            return true;
        }();
        Q_UNUSED(installed);
        control->setProperty(NamedByToolTipProperty, true);
        // An interface made before gives way to this one.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
            made && !dynamic_cast<PushButtonAccessible*>(made) && control->inherits("QPushButton"))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // Looks for an earlier rule among the control's children, so calling this again only replaces
    // the fallback.
    ToolTipName* rule = nullptr;
    for (QObject* child : control->children())
        if (auto* r = dynamic_cast<ToolTipName*>(child))
            rule = r;
    if (rule)
        rule->setFallback(fallback);
    else
        rule = new ToolTipName(control, fallback);
    // Applies the name right away instead of waiting for the next tooltip change.
    rule->follow();
}

} // namespace platform
