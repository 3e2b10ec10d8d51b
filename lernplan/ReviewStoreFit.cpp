// The review log as the parameter fit reads it.

#include "ReviewStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace lernplan {

// Reads the grades of one set, or of every set when setId is 0, oldest first with the row id
// breaking ties; nullopt when the store is broken or the query fails.
std::optional<std::vector<LoggedGrade>> ReviewStore::fitLog(qint64 setId)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(setId ? QStringLiteral("SELECT set_id, card, time, grade FROM reviews WHERE set_id = ? ORDER BY time, id")
                        : QStringLiteral("SELECT set_id, card, time, grade FROM reviews ORDER BY time, id"));
    if (setId)
        query.bindValue(0, setId);
    if (!exec(query))
        return std::nullopt;
    constexpr qint64 MsPerDay = 86400000;
    std::map<std::pair<qint64, qint64>, std::int64_t> cards;
    std::vector<LoggedGrade> log;
    while (query.next()) {
        const auto key = std::make_pair(query.value(0).toLongLong(), query.value(1).toLongLong());
        // A repeated (set, card) pair keeps its index; a new pair gets the map's size before
        // insertion, so cards are numbered 0, 1, 2 in order of their first grade.
        const auto card = cards.emplace(key, std::int64_t(cards.size())).first->second;
        const qint64 time = query.value(2).toLongLong();
        // Whole UTC days, also before 1970.
        const qint64 day = time >= 0 ? time / MsPerDay : -((-time + MsPerDay - 1) / MsPerDay);
        log.push_back({card, day, query.value(3).toInt()});
    }
    return log;
}

} // namespace lernplan
