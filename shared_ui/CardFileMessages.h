#pragma once
// The message box for a card file that cannot be opened, the same for every
// program: only the words for a file that is no card file differ, each
// program keeping its own.

#include "cardfiles/CardFiles.h"
#include "platform/MessageBox.h"

#include <QString>

class QWidget;

namespace shared_ui {

enum class ReadingProgram { Editor, Learner };

struct CardFileMessage {
    QString text;
    platform::MsgIcon icon = platform::MsgIcon::None;
};

// What a load or preview that did not go through tells the user (an OK box).
CardFileMessage readFailureMessage(const cardfiles::Result& result, ReadingProgram program);

// Shows that message as a box over parent.
void showReadFailure(QWidget* parent, const cardfiles::Result& result, ReadingProgram program);

} // namespace shared_ui
