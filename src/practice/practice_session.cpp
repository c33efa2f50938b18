#include "practice/practice_session.h"

#include "catalogue/question_catalogue.h"
#include "history/answer_recorder.h"
#include "platform/animation_delay.h"
#include "play/play_controller.h"
#include "practice/practice_round.h"
#include "practice/practice_summary.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace {
// What the summary waits after the last answer: its written form and picture are seen first.
constexpr double SummaryDelaySeconds = 1.5;

// Above every other item of the scene as it stands: a control brought to the front goes above
// every other item, so no fixed height holds.
void raiseOverAll(QGraphicsItem* item) {
    qreal top = 0;
    for (const QGraphicsItem* other : item->scene()->items())
        if (other != item && !other->parentItem()) top = std::max(top, other->zValue());
    item->setZValue(top + 1);
}
} // namespace

PracticeSession::PracticeSession(PlayController& play, const QuestionCatalogue& catalogue,
                                 QGraphicsScene& scene, AnimationClock& animations, AnswerRecorder& recorder,
                                 AnswerRecorder& gameRecorder, QObject* parent)
    : QObject(parent), m_play(play), m_catalogue(catalogue), m_scene(scene), m_recorder(recorder),
      m_gameRecorder(gameRecorder) {
    // The stop button and the summary are made at the first practice, not with the window.
    m_summaryDelay = new AnimationDelay(animations, this);
    connect(m_summaryDelay, &AnimationDelay::elapsed, this, [this] {
        if (running() && !summaryShown()) showSummary();
    });
    connect(&m_play, &PlayController::roundOver, this, &PracticeSession::roundOver);
    connect(&m_play, &PlayController::closing, this, &PracticeSession::putGameBackForClosing);
}

PracticeSession::~PracticeSession() = default;

void PracticeSession::makeWidgets() {
    if (m_stop) return;
    // In the collection button's place, which a round has no use for.
    m_stop = new QPushButton(QStringLiteral("やめる"));
    m_stop->setToolTip(QStringLiteral("練習をやめて、ゲームにもどります（Esc キー）"));
    m_stop->setAccessibleName(QStringLiteral("れんしゅうをやめる"));
    m_stop->setAccessibleDescription(
        QStringLiteral("れんしゅうをやめて、ゲームにもどります。Esc キーでもおせます"));
    m_stop->setFocusPolicy(Qt::TabFocus);
    QFont f = m_stop->font();
    f.setPixelSize(20);
    f.setBold(true);
    m_stop->setFont(f);
    m_stop->setStyleSheet(QStringLiteral(
        "QPushButton { color: #F0F8FF; background: #3A366E; border: 2px solid #C9A227; border-radius: 10px; }"
        "QPushButton:hover { background: #4A4588; } QPushButton:focus { border-color: #FFD700; }"));
    m_stop->setFixedSize(100, 64);
    m_stopProxy = m_scene.addWidget(m_stop);
    m_stopProxy->setPos(150, 525);
    m_stopProxy->setVisible(false);
    connect(m_stop, &QPushButton::clicked, this, &PracticeSession::stop);

    m_summary = new PracticeSummary;
    m_summaryProxy = m_scene.addWidget(m_summary);
    m_summaryProxy->setVisible(false);
    connect(m_summary, &PracticeSummary::backRequested, this, &PracticeSession::backToGame);
}

QPushButton* PracticeSession::stopButton() {
    makeWidgets();
    return m_stop;
}

PracticeSummary* PracticeSession::summary() {
    makeWidgets();
    return m_summary;
}

bool PracticeSession::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !running()) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (summaryShown())
        backToGame();
    else
        stop();
    return true;
}

bool PracticeSession::summaryShown() const {
    return m_summaryProxy && m_summaryProxy->isVisible();
}

PracticeRound* PracticeSession::round() const {
    return running() ? dynamic_cast<PracticeRound*>(&m_play.mode()) : nullptr;
}

void PracticeSession::start(const QList<int32_t>& questions) {
    if (running() || m_play.pushed() || m_play.Round.Kaitochu || questions.isEmpty()) return;
    // The round's answers are practice in the history, never the game's.
    disconnect(&m_play, &PlayController::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    disconnect(&m_play, &PlayController::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);
    m_listening << connect(&m_play, &PlayController::answerSettled, &m_recorder,
                           &AnswerRecorder::answerSettled)
                << connect(&m_play, &PlayController::hintOnQuestion, &m_recorder, &AnswerRecorder::hintGiven);
    makeWidgets();
    m_recorder.gameStarted();
    m_play.push(
        std::make_unique<PracticeRound>(m_play.Round, questions, m_play.game().rules(), m_play.game()));
    m_running = true;
    emit started();
    m_play.enableButton(StageButton::Shutudai, true);
    raiseOverAll(m_stopProxy);
    m_stopProxy->setVisible(true);
    m_play.Shutudai();
}

void PracticeSession::roundOver() {
    if (!running()) return;
    // Nothing more to pose; the summary follows once the last answer has been seen.
    m_play.enableButton(StageButton::Shutudai, false);
    m_play.enableButton(StageButton::Hint, false);
    m_summaryDelay->start(SummaryDelaySeconds);
}

void PracticeSession::stop() {
    PracticeRound* r = round();
    if (!r || summaryShown()) return;
    m_play.SkipQuestionOnShow();
    r->stop();
    showSummary();
}

void PracticeSession::showSummary() {
    // Escape may cut the pause short.
    m_summaryDelay->stop();
    for (StageButton b : {StageButton::Shutudai, StageButton::Hint, StageButton::Undo})
        m_play.enableButton(b, false);
    m_stopProxy->setVisible(false);
    m_play.clearStage();

    const PracticeRound* r = round();
    QList<PracticeSummary::Line> lines;
    for (const PracticeRound::Answer& a : r->answers())
        lines.append({m_catalogue.MondaiSeikai(a.mondaiNo), m_catalogue.MondaiYomi(a.mondaiNo), a.result});
    m_summary->setResults(lines, r->questionCount());
    const QSizeF size = m_summaryProxy->size();
    const qreal width = m_summaryProxy->scene()->width();
    m_summaryProxy->setPos((width - size.width()) / 2, std::max(40.0, (520 - size.height()) / 2 + 20));
    raiseOverAll(m_summaryProxy);
    m_summaryProxy->setVisible(true);
    m_summaryProxy->setFocus();
    m_summary->backButton()->setFocus();
}

void PracticeSession::backToGame() {
    if (running()) end(true);
}

void PracticeSession::putGameBackForClosing() {
    if (running()) end(false);
}

void PracticeSession::end(bool moving) {
    // A question still on show counts as skipped, as practice.
    m_play.pop(moving ? PlayController::Redraw::Moving : PlayController::Redraw::ForClosing);
    m_running = false;
    for (const QMetaObject::Connection& c : m_listening)
        disconnect(c);
    m_listening.clear();
    connect(&m_play, &PlayController::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    connect(&m_play, &PlayController::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);
    m_summaryProxy->setVisible(false);
    m_stopProxy->setVisible(false);
    emit finished();
}
