#pragma once
// SQLite's connection and statement handles, each closed or finalized by
// its owner whatever way the code leaves.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace sqlitewrap {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// An open database; closed when it goes.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// A prepared statement; finalized when it goes. Empty where the SQL did not
// prepare (sqlite3_errmsg of the connection says why).
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(Statement&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
    Statement& operator=(Statement&& other) noexcept
    {
        std::swap(statement_, other.statement_);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const noexcept { return statement_ != nullptr; }
    sqlite3_stmt* get() const noexcept { return statement_; }

    int step() { return sqlite3_step(statement_); }
    void reset() { sqlite3_reset(statement_); }

    // A text column as bytes, good until the next step; empty for NULL.
    std::string_view textView(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string_view(text, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string_view();
    }
    std::string text(int column) const { return std::string(textView(column)); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace sqlitewrap
