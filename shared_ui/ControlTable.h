#pragma once
// A window's controls as a table of rows: kind, name, place, text, tooltip
// and look. The builder makes them in table order (later rows lie above
// earlier ones) and hands every control back by its name; pictures and
// pointer hints come from tables of their own.

#include "shared_ui/WindowKit.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace shared_ui {

class ButtonImageStore;

enum class ControlKind {
    Label,
    TextBox,     // a counter the user may type into; it takes the focus only on a click
    PushButton,
    ImageButton,
    Header,      // an image button whose picture stretches over its whole place
    Picture,     // a plain picture, no button
    Frame,       // a frame with the row's text as caption; hidden until the window shows it
};

struct ControlRow {
    ControlKind kind;
    QString name; // objectName; array elements as "Name(i)"
    Place place;  // twips
    QString text; // caption or first text
    QString toolTip;
    TextLook look;
};

using Controls = QHash<QString, QWidget*>;

// The grey client area of a main window, the parent of its controls. It takes
// the keyboard itself, so that no counter box shows a text cursor at start.
QWidget* makeClientArea(QMainWindow* window);

// Makes the controls of `rows` on `parent`.
Controls buildControls(QWidget* parent, const QList<ControlRow>& rows);

// Released and pressed picture of an image button; a plain picture has
// only the first.
struct LookRow {
    QString control;
    QString normal;
    QString pressed = {};
};
// Gives each named image button its pictures (and pointers) from `store`,
// and each plain picture its one.
void applyLooks(const Controls& controls, const QList<LookRow>& rows, const ButtonImageStore& store);

// Hides the named controls when the first of them is shown, else shows them all.
void toggleShown(const Controls& controls, const QStringList& names);

// What moving the pointer over a control writes into the window's hint field.
struct HintRow {
    QString control;
    QString text;
};
// Writes each row's text into `target` on moves over its control; over the
// controls named in `alsoOver`, `also` runs after it.
void installHints(const Controls& controls, QLabel* target, const QList<HintRow>& rows,
                  const QStringList& alsoOver = {}, const std::function<void()>& also = {});

// One entry of a menu; a row without a caption is a separator line.
struct MenuRow {
    QString name; // objectName of the entry
    QString caption;
    QKeySequence key = {};
    std::function<void()> command = {};
    // Run the command as the next thing the program does rather than inside
    // the trigger: for entries that open a modal window, so that a screen
    // reader's press on the entry returns instead of waiting for the window.
    bool deferred = false;
};
// Adds the menu `name` with its entries to `bar`. The commands are connected
// with `receiver` as their context, so none runs once it is gone.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption, const QList<MenuRow>& rows,
               QObject* receiver);

// The looks the tables are written with.
TextLook textLook(double points, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
// White with a single border: card fields, counters and hint fields.
TextLook boxed(TextLook look);

} // namespace shared_ui
