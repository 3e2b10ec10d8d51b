#include "learners/CardText.h"

#include "cardfiles/QtCardText.h"

#include <algorithm>

namespace learners {

void breakLines(cards::Text& text)
{
    text.replaceAll(u'@', u'\r');
}

QString displayText(const cards::Text& text)
{
    QString shown = cardfiles::toQString(text);
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    return shown;
}

} // namespace learners
