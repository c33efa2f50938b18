/*
 * Lays a practice round over the game in play and turns its answers into the summary's lines.
 * start() sends the answers to the practice recorder, pushes a PracticeRound and begins playing.
 * The session keeps no pointer to that round: round() asks the play for its present mode each
 * time. The summary's back button leads to backToGame().
 */
#include "practice/practice_session.h"

#include "catalogue/question_catalogue.h"
#include "history/answer_recorder.h"
#include "play/play_controller.h"
#include "practice/practice_round.h"
#include "practice/practice_summary.h"

#include <QPushButton>

PracticeSession::PracticeSession(PlayController& play, const QuestionCatalogue& catalogue,
                                 QGraphicsScene& scene, AnimationClock& animations, AnswerRecorder& recorder,
                                 AnswerRecorder& gameRecorder, QObject* parent)
    : RoundOverGame(play, scene, animations, recorder, gameRecorder,
                    {QStringLiteral("練習をやめて、ゲームにもどります（Esc キー）"),
                     QStringLiteral("れんしゅうをやめる"),
                     QStringLiteral("れんしゅうをやめて、ゲームにもどります。Esc キーでもおせます")},
                    parent),
      m_catalogue(catalogue) {
    // The stop button and the summary are made at the first practice, not with the window.
}

PracticeSession::~PracticeSession() = default;

QWidget* PracticeSession::makeSummary() {
    m_summary = new PracticeSummary;
    connect(m_summary, &PracticeSummary::backRequested, this, &PracticeSession::backToGame);
    return m_summary;
}

// Needs makeSummary() to have run, as m_summary is null until then.
QAbstractButton* PracticeSession::summaryBackButton() const {
    return m_summary->backButton();
}

QPushButton* PracticeSession::stopButton() {
    makeWidgets();
    return stopWidget();
}

PracticeSummary* PracticeSession::summary() {
    makeWidgets();
    return m_summary;
}

PracticeRound* PracticeSession::round() const {
    return running() ? dynamic_cast<PracticeRound*>(&m_play.mode()) : nullptr;
}

void PracticeSession::start(const QList<int32_t>& questions) {
    // Checked before anything is changed, so a refused start leaves the game's answers going where
    // they went.
    if (running() || m_play.pushed() || m_play.Round.Kaitochu || questions.isEmpty()) return;
    // The round's answers are practice in the history, never the game's.
    routeAnswersToRound();
    makeWidgets();
    m_recorder.gameStarted();
    // The play takes ownership of the round here.
    m_play.push(
        std::make_unique<PracticeRound>(m_play.Round, questions, m_play.game().rules(), m_play.game()));
    setRunning();
    emit started();
    beginPlaying();
}

void PracticeSession::stopRound() {
    if (PracticeRound* r = round()) r->stop();
}

void PracticeSession::fillSummary() {
    // Must run while the round is still the play's mode, because round() gives null otherwise and
    // the result is used directly.
    const PracticeRound* r = round();
    QList<PracticeSummary::Line> lines;
    for (const PracticeRound::Answer& a : r->answers())
        lines.append({m_catalogue.MondaiSeikai(a.mondaiNo), m_catalogue.MondaiYomi(a.mondaiNo), a.result});
    // Right answers are passed on too, since the panel does the counting; the question count tells
    // it whether the round was stopped early.
    m_summary->setResults(lines, r->questionCount());
}
