#pragma once
// What reached the speech service in a test, one line per utterance:
// "text @locale" ("@default" for the user's default voice).

#include "platform/Speech.h"

#include <QStringList>

namespace testutil {

inline QString said(const platform::Utterance& u)
{
    return u.text + QStringLiteral(" @") + (u.locale ? u.locale->name() : QStringLiteral("default"));
}

inline QStringList allSaid()
{
    QStringList out;
    for (const platform::Utterance& u : platform::SpeechTest::spoken())
        out << said(u);
    return out;
}

} // namespace testutil
