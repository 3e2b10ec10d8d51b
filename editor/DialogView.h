#pragma once
// What the editor's open and save dialogs change on screen. The dialogs are
// one implementation; tests use a recording one.

#include "platform/MessageBox.h"

#include <QString>

namespace editor {

class DialogView {
public:
    virtual ~DialogView() = default;

    // Labels and text boxes by their control names.
    virtual QString text(const QString& control) const = 0;
    virtual void setText(const QString& control, const QString& text) = 0;
    virtual void setShown(const QString& control, bool shown) = 0;

    // The linked lists. Setting the file list's folder moves the drive and
    // folder lists with it; false, and nothing changed, when it cannot be read.
    virtual QString listFolder() const = 0;
    virtual bool setListFolder(const QString& folder) = 0;
    virtual QString pattern() const = 0;
    virtual void setPattern(const QString& pattern) = 0;
    virtual QString selectedFile() const = 0;
    // The path of a file of the list's folder.
    virtual QString filePath(const QString& name) const = 0;

    virtual void centre() = 0;
    virtual void thickBorder() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void close() = 0;

    virtual platform::MsgAnswer ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                    const QString& title, int defaultButton) = 0;
};

} // namespace editor
