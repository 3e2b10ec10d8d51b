#pragma once
// A title label that lies over a header picture and acts for it: while a mouse
// button is held on the title the header looks pressed (the pointers stay), and
// a left click on the title (press and release over it) runs the header's command.
// The second press of a double click gives no second click.

#include "platform/ImageButton.h"

#include <QObject>
#include <functional>

class QLabel;

namespace learners {

class HeaderTitle : public QObject {
    Q_OBJECT
public:
    // The pictures are made when the header first shows them.
    using Picture = platform::ImageButton::PictureSource;
    HeaderTitle(QLabel* title, platform::ImageButton* header, Picture normal, Picture pressed,
                std::function<void()> clicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title;
    platform::ImageButton* m_header;
    Picture m_normal, m_pressed;
    std::function<void()> m_clicked;
    bool m_armed = false; // a left press on the title that may still become a click
};

} // namespace learners
