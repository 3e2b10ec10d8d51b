#pragma once
// A picture that acts as a button: on any mouse button down it shows its
// pressed picture and pressed pointer, on release its normal picture and
// released pointer, and it clicks only when released over itself. With the
// keyboard, Space or Enter presses it while held and clicks on release, and
// it draws a frame around itself while it has the keyboard.

#include <QAbstractButton>
#include <QCursor>
#include <QPixmap>
#include <functional>
#include <memory>

class QTimer;

class QPainter;

namespace platform {

// The frame a control draws around itself (inside `r`) while it has the
// keyboard: dark blue with a light dotted line inside, seen on any picture
// and on the grey window alike. One look for every control of the suite.
void drawFocusFrame(QPainter& painter, const QRect& r);
inline constexpr QRgb FocusFrameColour = 0xff000080;

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    // The looks of mouse down and mouse up. A null pixmap or cursor means
    // "leave as it is" (some buttons keep their pointer). A picture may also
    // be given as what makes it: it is made the first time the button shows
    // it and then kept, so a window pays only for the pictures it shows, and
    // a pressed picture is made at the first press.
    using PictureSource = std::function<QPixmap()>;
    void setNormalLook(const QPixmap& picture, const QCursor* cursor);
    void setNormalLook(PictureSource picture, const QCursor* cursor);
    void setPressedLook(const QPixmap& picture, const QCursor* cursor);
    void setPressedLook(PictureSource picture, const QCursor* cursor);
    // The picture shown now (also used for pictures set by commands, e.g. the empty oval).
    void setPicture(const QPixmap& picture);
    void setPicture(PictureSource picture);
    QPixmap picture() const { return m_picture.get(); }
    // When set and returning false, mouse down keeps the current look.
    void setPressLookCondition(std::function<bool()> condition);
    // Stretch the picture to the button's size (default true).
    void setStretch(bool stretch);
    bool isHeld() const { return m_held; }

    QSize sizeHint() const override;

    // What a screen reader's "press" does: the same sequence as a left click.
    void pressByAccessibility();

    // A key held for this button while another control has the keyboard (the
    // window's Space for its turn button): pressed look and mouseDown on the
    // press, normal look and mouseUp on the release, and no click. Auto-repeat
    // is the caller's to filter; a press while held and a release while not
    // held do nothing.
    void pressByKey();
    void releaseByKey();

signals:
    // Raw press and release of any mouse button; release is emitted wherever
    // the mouse is. A press by key (Space, Enter, pressByKey) reports Qt::NoButton.
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);

protected:
    void changeEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;

private:
    // A picture, or what makes it until it is first needed. Copies share
    // what was made: the normal look and the picture shown are one picture.
    class Picture {
    public:
        Picture() = default;
        Picture(const QPixmap& pixmap);
        Picture(PictureSource source);
        const QPixmap& get() const;
        bool isSet() const { return m_made != nullptr; }

    private:
        struct Made {
            PictureSource source;
            QPixmap pixmap;
        };
        std::shared_ptr<Made> m_made;
    };
    void setNormalLook(Picture picture, const QCursor* cursor);
    void setPressedLook(Picture picture, const QCursor* cursor);
    void setPicture(Picture picture);

    Picture m_picture, m_normal, m_pressed;
    QCursor m_normalCursor, m_pressedCursor;
    bool m_hasNormalCursor = false, m_hasPressedCursor = false;
    bool m_stretch = true, m_held = false;
    bool m_lookChanged = false; // the last press showed the pressed look
    bool m_keyHeld = false;     // held by a key, not by a mouse button
    // A key released: the press ends unless a repeat's press follows at once
    // (X11 sends repeats as release and press, not always marked).
    QTimer* m_keyRelease = nullptr;
    Qt::MouseButton m_heldButton = Qt::NoButton;
    std::function<bool()> m_condition;
    void showPressed();
    void showNormal();
    // Ends a key press: normal look and mouseUp, then a click when `click`.
    void endKeyPress(bool click);
};

} // namespace platform
