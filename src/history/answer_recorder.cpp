#include "history/answer_recorder.h"

AnswerRecorder::AnswerRecorder(HistoryStore& store, QuestionLookup question, MomentSource moment,
                               WallClock now, QObject* parent)
    : QObject(parent), m_store(store), m_question(std::move(question)), m_moment(std::move(moment)),
      m_now(std::move(now)) {}

void AnswerRecorder::answerSettled(int mondaiNo, AnswerResult result) {
    const qint64 now = m_now();
    // A game is named by the moment of its first answer: unique enough across sessions without
    // asking the file, which may be unavailable.
    if (m_gameId == 0) m_gameId = now;
    const Moment moment = m_moment();
    m_store.record({now, m_gameId, m_question(mondaiNo), result, m_hints, moment.secondsUsed, moment.stage});
    m_hints = 0;
}

void AnswerRecorder::hintGiven() {
    ++m_hints;
}

void AnswerRecorder::gameStarted() {
    m_gameId = 0;
}
