#include "history/answer_recorder.h"

#include <algorithm>

AnswerRecorder::AnswerRecorder(HistoryStore& store, QuestionLookup question, MomentSource moment,
                               WallClock now, QObject* parent)
    : AnswerRecorder(Source::Game, store, std::move(question), std::move(moment), std::move(now), parent) {}

AnswerRecorder::AnswerRecorder(Source source, HistoryStore& store, QuestionLookup question, MomentSource moment,
                               WallClock now, QObject* parent)
    : QObject(parent), m_source(source), m_store(store), m_question(std::move(question)),
      m_moment(std::move(moment)), m_now(std::move(now)) {}

void AnswerRecorder::answerSettled(int mondaiNo, AnswerResult result) {
    const qint64 now = m_now();
    // A game is named by the moment of its first answer: unique enough across sessions without
    // asking the file, which may be unavailable. A review or practice round takes the negative of
    // its moment, so that a game's list of answers never takes in a round's, even one begun in
    // the same millisecond.
    const bool game = m_source == Source::Game;
    if (m_gameId == 0) m_gameId = game ? now : -std::max<qint64>(now, 1);
    const Moment moment = m_moment();
    m_store.record({now, m_gameId, m_question(mondaiNo), result, m_hints, moment.secondsUsed, moment.stage,
                    m_source, moment.secondsGiven});
    m_hints = 0;
}

void AnswerRecorder::hintGiven() {
    ++m_hints;
}

void AnswerRecorder::gameStarted() {
    m_gameId = 0;
}
