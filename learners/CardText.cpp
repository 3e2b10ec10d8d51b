#include "learners/CardText.h"

#include "cardfiles/QtCardText.h"

namespace learners {

void breakLines(cards::Text& text)
{
    text.replaceAll(u'@', u'\r');
}

QString displayText(const cards::Text& text)
{
    QString shown = cardfiles::toQString(text);
    // A break typed in the editor is a carriage return and a line feed: one
    // break, as an "@" or a carriage return alone is.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    return shown;
}

} // namespace learners
