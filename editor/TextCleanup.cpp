#include "editor/TextCleanup.h"

namespace editor {

void ReplaceQuotes(QString& text)
{
    text.replace(QChar(u'"'), QChar(0x201D));
}

namespace {

void spaceAfter(QString& text, QChar mark)
{
    // 1-based positions 2 .. length - 1, the end taken once before the pass.
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 2; i <= last; ++i) {
        if (text.at(i - 1) == mark && text.at(i) != u' ')
            text.insert(i, u' ');
    }
}

} // namespace

void SpaceAfterPunctuation(QString& text)
{
    spaceAfter(text, u';');
    spaceAfter(text, u',');
}

} // namespace editor
