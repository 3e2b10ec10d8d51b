#pragma once
// Named button pictures and pointer images, drawn from the SVG sources
// compiled into the program. Each picture is rendered the first time it is
// asked for and kept from then on, so a window pays only for what it shows.

#include "platform/ImageButton.h"

#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace shared_ui {

class ButtonImageStore {
public:
    enum class Kind { Learners, Editor, Editor2 };
    // Created on first use; never keeps the program alive.
    static ButtonImageStore& learners();
    static ButtonImageStore& editor();
    static ButtonImageStore& editor2();

    // The named picture at its store size; unknown names give an empty picture.
    QPixmap Get(const QString& name) const;
    // The same picture, made when the caller first needs it.
    platform::ImageButton::PictureSource later(const QString& name) const;
    // A pointer image (Hand0..Hand4, Hand_zeigt, Hand_greift) as a cursor.
    QCursor cursor(const QString& name) const;
    bool contains(const QString& name) const;
    QStringList names() const;
    Kind kind() const { return m_kind; }

private:
    explicit ButtonImageStore(Kind kind);
    Kind m_kind;
    QStringList m_names;
    mutable QHash<QString, QCursor> m_cursors;
};

// Gives an image button its looks from the store: pressed picture and Hand3
// on mouse down, normal picture and Hand2 on release. withPointers false keeps
// the button's pointer. The button starts with its normal picture.
void setButtonLooks(platform::ImageButton* button, const ButtonImageStore& store,
                    const QString& normalName, const QString& pressedName, bool withPointers = true);

} // namespace shared_ui
