/*
 * Turns a failed card-file read into the text and icon of an OK box; readFailureMessage picks
 * both, and showReadFailure only displays them.
 */
#include "shared_ui/CardFileMessages.h"

namespace shared_ui {

CardFileMessage readFailureMessage(const cardfiles::Result& result, ReadingProgram program)
{
    // Only a non-card file gets program-specific words without icon; other reasons keep the
    // reader's message.
    if (result.reason == cardfiles::Reason::NotACardFile)
        return {program == ReadingProgram::Editor ? QStringLiteral("Keine gültige Sprach- oder Datenlerndatei.")
                                                  : QStringLiteral("Unglültige Datei"),
                platform::MsgIcon::None};
    // Unreadable, gone meanwhile, or cut short: the reader says which.
    return {result.message, platform::MsgIcon::Exclamation};
}

void showReadFailure(QWidget* parent, const cardfiles::Result& result, ReadingProgram program)
{
    const CardFileMessage message = readFailureMessage(result, program);
    platform::messageBox(parent, message.text, platform::MsgButtons::Ok, message.icon);
}

} // namespace shared_ui
