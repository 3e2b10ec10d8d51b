#pragma once
// How a control without a caption of its own gets its name for screen
// readers: from its tooltip. The one place this rule is written.

#include <QAccessibleWidget>
#include <QString>

class QAbstractButton;
class QWidget;

namespace platform {

// Names `control` by its tooltip, trimmed ("Verlassen" for " Verlassen "), or
// by `fallback` while the tooltip is empty. The name follows every later
// change of the tooltip until the window gives the control another name.
// A button without a caption named so has no description beyond its name:
// the tooltip it would be described by is the name already.
void nameByToolTip(QWidget* control, const QString& fallback = {});

// What a control named `name` is described by: its accessible description,
// else its tooltip; nothing when that only repeats the name (blanks and case
// aside), which readers would read twice.
QString descriptionBeyondName(const QWidget* control, const QString& name);

// A push button as screen readers get it: named by its accessible name, else
// its caption without the access key's "&"; described only beyond that name;
// pressed as a click. `role` lets a button be read as something else (a
// check box for a toggle that keeps a push button's look).
class PushButtonAccessible : public QAccessibleWidget {
public:
    explicit PushButtonAccessible(QAbstractButton* button, QAccessible::Role role = QAccessible::Button);

    QAbstractButton* button() const;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

} // namespace platform
