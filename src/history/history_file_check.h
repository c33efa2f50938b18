#pragma once
#include <QString>

// What the file in the history's place is, found by reading it only: another program's file must
// not be changed by being looked at, not even its header.
class HistoryFileCheck {
public:
    // The newest version of the game's history that this game knows.
    static constexpr int NewestVersion = 4;

    enum class Verdict {
        Empty,   // a database with nothing in it yet: ours to make
        Ours,    // the game's history, at `version`
        Later,   // a later version of the game's: left as it is
        NotOurs, // another program's file, or a damaged one
        Held,    // another program holds it: to be tried again later
        Failed,  // it cannot be read (no driver, no access)
    };
    struct Result {
        Verdict verdict = Verdict::Failed;
        int version = 0;
    };

    // Waits at most `waitMs` for another program's lock.
    static Result check(const QString& path, int waitMs);
};
