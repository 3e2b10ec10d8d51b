#pragma once
// A window's controls as a table of rows: kind, name, place, text, tooltip
// and look. The builder makes them in table order (later rows lie above
// earlier ones) and hands every control back by its name; pictures, pointer
// hints and commands come from tables of their own. A name that is not in the
// table, or a control of another type than the caller expects, stops the
// program with a message naming both: a misspelt name never goes unnoticed.

#include "shared_ui/WindowKit.h"

#include <QFlags>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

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
    TextBox,           // a one-line text box (QLineEdit)
    TextArea,          // a multi-line plain text box (QPlainTextEdit)
    PushButton,
    PicturePushButton, // a push button showing the row's picture at its own size, the caption beside it
    ImageButton,
    Header,            // an image button whose picture stretches over its whole place
    Picture,           // a plain picture, no button: the row's picture, or one from a LookRow
    Frame,             // a frame with the row's text as caption
    Line,              // a line along its place, as thick as the place; colour look.foreground
    Shape,             // a filled rectangle; colour look.background
    Custom,            // made by the row's `make`: a composite the window's own code knows
};

enum class RowFlag {
    Hidden = 0x1,     // hidden until the window shows it
    ClickFocus = 0x2, // takes the keyboard focus only on a click
};
Q_DECLARE_FLAGS(RowFlags, RowFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(RowFlags)

struct ControlRow;
// Makes a Custom row's control on `parent`; the builder names and places it.
using MakeControl = std::function<QWidget*(QWidget* parent, const ControlRow& row)>;

struct ControlRow {
    ControlKind kind;
    QString name; // objectName; array elements as "Name(i)"
    Place place;  // twips
    QString text; // caption or first text
    QString toolTip;
    TextLook look;
    RowFlags flags = {};
    QString picture = {}; // a compiled-in SVG (":/images/..."), drawn at its own size
    MakeControl make = {}; // Custom rows only
};

// The controls of one window by name, in the order they were made.
class Controls {
public:
    using Entry = std::pair<QString, QWidget*>;

    // The control `name` as a T; stops the program when there is none or it is no T.
    template<class T>
    T* get(const QString& name) const
    {
        QWidget* w = widget(name);
        T* typed = qobject_cast<T*>(w);
        if (!typed)
            wrongType(name, T::staticMetaObject.className(), w);
        return typed;
    }
    // The array element "name(index)".
    template<class T>
    T* get(const QString& name, int index) const
    {
        return get<T>(indexedName(name, index));
    }
    // The control `name`; stops the program when there is none.
    QWidget* widget(const QString& name) const;
    bool contains(const QString& name) const;

    // Adds a control made outside the table (or replaces one of the same name).
    void insert(const QString& name, QWidget* control);

    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }
    qsizetype size() const { return m_entries.size(); }

private:
    [[noreturn]] static void wrongType(const QString& name, const char* wanted, const QWidget* found);
    QHash<QString, QWidget*> m_byName;
    QList<Entry> m_entries;
};

// The grey client area of a main window, the parent of its controls. It takes
// the keyboard itself, so that no counter box shows a text cursor at start.
QWidget* makeClientArea(QMainWindow* window);

// Makes the controls of `rows` on `parent`.
Controls buildControls(QWidget* parent, const QList<ControlRow>& rows);

// Fixes the client size of a window built from `rows` (fixClientSize), with
// every frame of the table counted where it appears when shown: `shownAt`
// gives that place (twips, left and top) by the frame's name.
struct ShownPlace {
    QString control;
    int left, top;
};
void fixClientSizeWithFrames(QWidget* window, int widthTwips, int heightTwips, const Controls& controls,
                             const QList<ShownPlace>& shownAt);

// Released and pressed picture of an image button; a plain picture has
// only the first.
struct LookRow {
    QString control;
    QString normal;
    QString pressed = {};
    bool pointers = true; // false: the button keeps its pointer when pressed and released
};
// Gives each named image button its pictures (and pointers) from `store`,
// and each plain picture its one.
void applyLooks(const Controls& controls, const QList<LookRow>& rows, const ButtonImageStore& store);

// What a click on a button (an image button, a push button) does.
struct CommandRow {
    QString control;
    std::function<void()> command;
};
// Connects each row's button to its command, with `receiver` as the context.
void connectCommands(const Controls& controls, const QList<CommandRow>& rows, QObject* receiver);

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
