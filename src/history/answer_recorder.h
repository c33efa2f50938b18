#pragma once
#include "history/answer_result.h"
#include "history/history_store.h"

#include <QObject>
#include <functional>

// Turns the game's settled answers into history entries. The game tells it only which question
// was settled and how; the rest it asks for through the functions it was given, and it counts
// the hints itself.
class AnswerRecorder : public QObject {
    Q_OBJECT
public:
    using Source = AnswerSource;
    // The game as it stands when an answer is settled.
    struct Moment {
        int stage = 1;
        double secondsUsed = 0;
        double secondsGiven = 0; // 0 when unknown
    };
    using QuestionLookup = std::function<QuestionKey(int mondaiNo)>;
    using MomentSource = std::function<Moment()>;
    using WallClock = std::function<qint64()>; // UTC milliseconds since the epoch

    AnswerRecorder(HistoryStore& store, QuestionLookup question, MomentSource moment, WallClock now,
                   QObject* parent = nullptr);
    AnswerRecorder(Source source, HistoryStore& store, QuestionLookup question, MomentSource moment,
                   WallClock now, QObject* parent = nullptr);

    Source source() const { return m_source; }
    // The game (or review round) the next answer belongs to; 0 until its first answer is
    // recorded. A review or practice round's id is negative, so it is never a game's.
    qint64 gameId() const { return m_gameId; }

    void answerSettled(int mondaiNo, AnswerResult result);
    void hintGiven();
    // The next answer opens a new game (or review round).
    void gameStarted();
    // A game saved before a close goes on: its answers keep the id they had (none yet: 0).
    void continueGame(qint64 gameId) { m_gameId = gameId; }

private:
    Source m_source;
    HistoryStore& m_store;
    QuestionLookup m_question;
    MomentSource m_moment;
    WallClock m_now;
    qint64 m_gameId = 0;
    int m_hints = 0;
};
