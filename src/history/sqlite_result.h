#pragma once

#include <QSqlError>

// SQLite's primary result codes, as Qt's SQLite driver reports them in nativeErrorCode() (the
// extended code: the primary one is its low byte).
namespace SqliteResult {

enum Code : int {
    Error = 1, // a statement that does not fit the tables: a missing column
    Busy = 5,  // another connection holds the file
    Locked = 6,
    ReadOnly = 8,
    Corrupt = 11, // not, or no longer, a database
    CantOpen = 14,
    Constraint = 19, // a row the table refuses
    NotADatabase = 26,
};

inline int primaryCode(const QSqlError& e) {
    return e.nativeErrorCode().toInt() & 0xFF;
}

inline bool isHeld(const QSqlError& e) {
    const int code = primaryCode(e);
    return code == Busy || code == Locked;
}

inline bool isDamage(const QSqlError& e) {
    const int code = primaryCode(e);
    return code == Corrupt || code == NotADatabase;
}

} // namespace SqliteResult
