#pragma once
// Building windows from tables: each control gets its objectName, place and
// size in twips, font, colours, caption and tooltip in one call.

#include <QColor>
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class QGroupBox;
class QFrame;

namespace platform { class ImageButton; }

namespace shared_ui {

struct Place {
    int left, top, width, height; // twips
};

struct TextLook {
    QString family = QStringLiteral("Arial");
    double points = 9.75;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    QColor foreground = Qt::black;
    QColor background = QColor(); // invalid: transparent
    bool border = false;
    bool wordWrap = true;
};

QLabel* makeLabel(QWidget* parent, const QString& name, Place place, const QString& text, const TextLook& look);
// A single-line text box the user may type into. Text boxes always keep their
// single frame; look.border applies to labels only.
QLineEdit* makeTextBox(QWidget* parent, const QString& name, Place place, const QString& text, const TextLook& look);
// A multi-line plain text box; family, size, weight and both colours as for text boxes.
QPlainTextEdit* makeTextArea(QWidget* parent, const QString& name, Place place, const QString& text,
                             const TextLook& look);
QPushButton* makePushButton(QWidget* parent, const QString& name, Place place, const QString& caption,
                            const TextLook& look, const QString& toolTip = QString());
// A push button that shows a compiled-in SVG at the SVG's own size (sharp on
// any screen), with the caption, if any, beside it.
QPushButton* makePicturePushButton(QWidget* parent, const QString& name, Place place, const QString& picture,
                                   const QString& caption, const TextLook& look, const QString& toolTip);
// An image button; its accessible name is the trimmed tooltip (or `name` when none).
platform::ImageButton* makeImageButton(QWidget* parent, const QString& name, Place place, const QString& toolTip);
// A plain picture (no button).
QLabel* makePicture(QWidget* parent, const QString& name, Place place);
// A frame with an optional caption (" HILFE "); light grey.
QGroupBox* makeFrame(QWidget* parent, const QString& name, Place place, const QString& caption);
// A line along its place, as thick as the place (at least one pixel).
QWidget* makeLine(QWidget* parent, const QString& name, Place place, const QColor& colour);
// A filled rectangle.
QWidget* makeShape(QWidget* parent, const QString& name, Place place, const QColor& colour);

// Writes `text` into `target` whenever the mouse moves over `control`, then runs `also`.
void setHint(QWidget* control, QLabel* target, const QString& text, std::function<void()> also = {});

// Fixes the window's client size: the given twips, grown where a control
// reaches past the edge, so nothing is cut off. For a QMainWindow the client
// area is the central widget, below its menu bar.
void fixClientSize(QWidget* window, int widthTwips, int heightTwips);

// Lets the user move a window that has no caption by dragging its background.
void makeDraggable(QWidget* window);

// The learners' small windows: no caption text and no control box, modal,
// light grey, with the hand pointer Hand2.
void makeBareDialog(QDialog* dialog, const QString& name);

// Object name of an array element: "Name(i)".
QString indexedName(const QString& name, int index);

} // namespace shared_ui
