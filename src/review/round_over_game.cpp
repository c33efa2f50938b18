#include "review/round_over_game.h"

#include "history/answer_recorder.h"
#include "platform/animation_delay.h"
#include "play/play_controller.h"

#include <QAbstractButton>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace {
// What the summary waits after the last answer: its written form and picture are seen first.
constexpr double SummaryDelaySeconds = 1.5;

// Above every other item of the scene as it stands. No fixed height holds: a control brought to
// the front goes above every other item, the round's own included.
void raiseOverAll(QGraphicsItem* item) {
    qreal top = 0;
    for (const QGraphicsItem* other : item->scene()->items())
        if (other != item && !other->parentItem()) top = std::max(top, other->zValue());
    item->setZValue(top + 1);
}
} // namespace

RoundOverGame::RoundOverGame(PlayController& play, QGraphicsScene& scene, AnimationClock& animations,
                             AnswerRecorder& recorder, AnswerRecorder& gameRecorder, StopTexts stopTexts,
                             QObject* parent)
    : QObject(parent), m_play(play), m_recorder(recorder), m_scene(scene), m_gameRecorder(gameRecorder),
      m_stopTexts(std::move(stopTexts)) {
    // On the animation clock, as the last answer's animations are.
    m_summaryDelay = new AnimationDelay(animations, this);
    connect(m_summaryDelay, &AnimationDelay::elapsed, this, [this] {
        if (running() && !summaryShown()) showSummary();
    });
    connect(&m_play, &PlayController::roundOver, this, &RoundOverGame::roundOver);
    connect(&m_play, &PlayController::closing, this, &RoundOverGame::putGameBackForClosing);
}

RoundOverGame::~RoundOverGame() = default;

void RoundOverGame::makeWidgets() {
    if (m_stop) return;
    // In the collection button's place, which a round has no use for.
    m_stop = new QPushButton(QStringLiteral("やめる"));
    m_stop->setToolTip(m_stopTexts.toolTip);
    m_stop->setAccessibleName(m_stopTexts.name);
    m_stop->setAccessibleDescription(m_stopTexts.description);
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
    connect(m_stop, &QPushButton::clicked, this, &RoundOverGame::stop);

    m_summary = makeSummary();
    m_summaryProxy = m_scene.addWidget(m_summary);
    m_summaryProxy->setVisible(false);
}

bool RoundOverGame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !running()) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (summaryShown())
        backToGame();
    else
        stop();
    return true;
}

bool RoundOverGame::summaryShown() const {
    return m_summaryProxy && m_summaryProxy->isVisible();
}

void RoundOverGame::routeAnswersToRound() {
    disconnect(&m_play, &PlayController::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    disconnect(&m_play, &PlayController::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);
    m_listening << connect(&m_play, &PlayController::answerSettled, &m_recorder,
                           &AnswerRecorder::answerSettled)
                << connect(&m_play, &PlayController::hintOnQuestion, &m_recorder, &AnswerRecorder::hintGiven);
}

void RoundOverGame::beginPlaying() {
    makeWidgets();
    m_play.enableButton(StageButton::Shutudai, true);
    raiseOverAll(m_stopProxy);
    m_stopProxy->setVisible(true);
    m_play.Shutudai();
}

void RoundOverGame::hideSummary() {
    if (m_summaryProxy) m_summaryProxy->setVisible(false);
}

void RoundOverGame::roundOver() {
    if (!running()) return;
    // Nothing more to pose; the summary follows once the last answer has been seen.
    m_play.enableButton(StageButton::Shutudai, false);
    m_play.enableButton(StageButton::Hint, false);
    m_summaryDelay->start(SummaryDelaySeconds);
}

void RoundOverGame::stop() {
    if (!running() || summaryShown()) return;
    m_play.SkipQuestionOnShow();
    stopRound();
    showSummary();
}

void RoundOverGame::showSummary() {
    // Escape may cut the pause short: it must not run out over a next round.
    m_summaryDelay->stop();
    for (StageButton b : {StageButton::Shutudai, StageButton::Hint, StageButton::Undo})
        m_play.enableButton(b, false);
    m_stopProxy->setVisible(false);
    m_play.clearStage();

    fillSummary();
    const QSizeF size = m_summaryProxy->size();
    const qreal width = m_summaryProxy->scene()->width();
    m_summaryProxy->setPos((width - size.width()) / 2, std::max(40.0, (520 - size.height()) / 2 + 20));
    raiseOverAll(m_summaryProxy);
    m_summaryProxy->setVisible(true);
    m_summaryProxy->setFocus();
    summaryBackButton()->setFocus();
}

void RoundOverGame::backToGame() {
    if (running()) end(true);
}

void RoundOverGame::putGameBackForClosing() {
    if (running()) end(false);
}

void RoundOverGame::end(bool moving) {
    // A question still on show counts as skipped, in the round's own history.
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
    roundEnded();
}
