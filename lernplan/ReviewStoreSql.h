#pragma once
// What the parts of the review store share inside the library: the
// statements every grade uses, the card row as the tables hold it, and the
// conversions between days and database values. Not for callers.

#include "ReviewStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace lernplan {

// How many of a set's cards are looked up to find the set it was.
inline constexpr int SampleSize = 64;

// Days are stored as Julian day numbers; NULL stands for no day.
QVariant dayValue(QDate date);
QDate dayFrom(const QVariant& value);

// Our own code for a SQLite file of another program (beyond SQLite's codes).
inline constexpr int ForeignFile = 1000;

// SQLite's primary result code of a failure Qt SQL hands on; -1 without one.
int codeOf(const QSqlError& error);
// The same failure with another primary code (a file found not to be ours).
QSqlError withCode(const QSqlError& error, int code);

// The absolute path a set is known by ("" stays "").
QString normalPath(const QString& path);

// A card's row of the cards table: its columns in this order, after set_id
// and card, in every statement that reads or writes a whole row.
namespace cardrow {
inline constexpr const char* Columns = "stability, difficulty, interval, due, last_review, first_review, reps,"
                                       " lapses, phase, step, due_time, last_time";
inline constexpr int Count = 12;
// The state from a query's current row, its columns from `first` on.
CardState read(const QSqlQuery& query, int first);
// Binds the state to placeholders `first` .. first + Count - 1.
void bind(QSqlQuery& query, int first, const CardState& state);
} // namespace cardrow

struct ReviewStore::Queries {
    explicit Queries(const QSqlDatabase& db)
        : selectCard(db)
        , insertReview(db)
        , writeCard(db)
        , addCard(db)
    {
    }
    // False when a statement does not fit the file's tables.
    bool prepare();

    QSqlQuery selectCard;   // set_id, card -> the card row
    QSqlQuery insertReview; // one review
    QSqlQuery writeCard;    // set_id, card, the card row
    QSqlQuery addCard;      // set_id, card: a new card unless it is there
};

} // namespace lernplan
