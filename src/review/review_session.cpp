#include "review/review_session.h"

#include "catalogue/question_catalogue.h"
#include "history/answer_recorder.h"
#include "platform/animation_delay.h"
#include "play/play_controller.h"
#include "review/memory_model.h"
#include "review/review_round.h"
#include "review/review_scheduler.h"
#include "review/review_summary.h"

#include <QDateTime>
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

ReviewSession::ReviewSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                             AnimationClock& animations, std::unique_ptr<ReviewScheduler> scheduler,
                             AnswerRecorder& recorder, AnswerRecorder& gameRecorder, QObject* parent)
    : QObject(parent), m_play(play), m_catalogue(catalogue), m_scheduler(std::move(scheduler)),
      m_recorder(recorder), m_gameRecorder(gameRecorder) {
    // In the collection button's place, which a round has no use for.
    m_stop = new QPushButton(QStringLiteral("やめる"));
    m_stop->setToolTip(QStringLiteral("復習をやめて、ゲームにもどります（Esc キー）"));
    m_stop->setAccessibleName(QStringLiteral("ふくしゅうをやめる"));
    m_stop->setAccessibleDescription(
        QStringLiteral("ふくしゅうをやめて、ゲームにもどります。Esc キーでもおせます"));
    m_stop->setFocusPolicy(Qt::TabFocus);
    QFont f = m_stop->font();
    f.setPixelSize(20);
    f.setBold(true);
    m_stop->setFont(f);
    m_stop->setStyleSheet(QStringLiteral(
        "QPushButton { color: #F0F8FF; background: #3A366E; border: 2px solid #C9A227; border-radius: 10px; }"
        "QPushButton:hover { background: #4A4588; } QPushButton:focus { border-color: #FFD700; }"));
    m_stop->setFixedSize(100, 64);
    m_stopProxy = scene.addWidget(m_stop);
    m_stopProxy->setPos(150, 525);
    m_stopProxy->setVisible(false);
    connect(m_stop, &QPushButton::clicked, this, &ReviewSession::stop);

    m_summary = new ReviewSummary;
    m_summaryProxy = scene.addWidget(m_summary);
    m_summaryProxy->setVisible(false);
    connect(m_summary, &ReviewSummary::backRequested, this, &ReviewSession::backToGame);
    connect(m_summary, &ReviewSummary::collectionRequested, this, [this] {
        backToGame();
        emit collectionRequested();
    });
    connect(m_summary, &ReviewSummary::againRequested, this, [this] {
        const QList<int32_t> due = m_scheduler->dueQuestions(ReviewRound::MostQuestions);
        if (due.isEmpty()) {
            backToGame();
            return;
        }
        m_summaryProxy->setVisible(false);
        beginRound(due);
    });

    // On the animation clock, as the last answer's animations are.
    m_summaryDelay = new AnimationDelay(animations, this);
    connect(m_summaryDelay, &AnimationDelay::elapsed, this, [this] {
        if (running() && !summaryShown()) showSummary();
    });
    connect(&m_play, &PlayController::roundOver, this, &ReviewSession::roundOver);
    connect(&m_play, &PlayController::closing, this, &ReviewSession::putGameBackForClosing);
}

ReviewSession::~ReviewSession() = default;

bool ReviewSession::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !running()) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (summaryShown())
        backToGame();
    else
        stop();
    return true;
}

bool ReviewSession::running() const {
    return m_running;
}

bool ReviewSession::summaryShown() const {
    return m_summaryProxy->isVisible();
}

ReviewRound* ReviewSession::round() const {
    return running() ? dynamic_cast<ReviewRound*>(&m_play.mode()) : nullptr;
}

int ReviewSession::dueCount() const {
    return m_scheduler->dueCount();
}

int ReviewSession::roundSize() {
    m_scheduler->refresh();
    return static_cast<int>(m_scheduler->dueQuestions(ReviewRound::MostQuestions).size());
}

void ReviewSession::start() {
    if (running() || m_play.Round.Kaitochu) return;
    m_scheduler->refresh();
    const QList<int32_t> due = m_scheduler->dueQuestions(ReviewRound::MostQuestions);
    if (due.isEmpty()) return;

    // The round's answers go to a round of their own in the history, never to the game's.
    disconnect(&m_play, &PlayController::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    disconnect(&m_play, &PlayController::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);
    m_listening << connect(&m_play, &PlayController::answerSettled, &m_recorder,
                           &AnswerRecorder::answerSettled)
                << connect(&m_play, &PlayController::hintOnQuestion, &m_recorder, &AnswerRecorder::hintGiven)
                << connect(&m_play, &PlayController::answerSettled, this, [this](int32_t n, AnswerResult r) {
                       m_settled.append({n, r});
                   });
    emit started();
    beginRound(due);
}

void ReviewSession::beginRound(const QList<int32_t>& questions) {
    m_settled.clear();
    m_recorder.gameStarted();
    auto round = std::make_unique<ReviewRound>(m_play.Round, questions, m_play.game());
    if (m_running) {
        m_play.replaceTop(std::move(round));
    } else {
        m_play.push(std::move(round));
        m_running = true;
    }
    m_play.enableButton(StageButton::Shutudai, true);
    raiseOverAll(m_stopProxy);
    m_stopProxy->setVisible(true);
    m_play.Shutudai();
}

void ReviewSession::roundOver() {
    if (!running()) return;
    // Nothing more to pose; the summary follows once the last answer has been seen.
    m_play.enableButton(StageButton::Shutudai, false);
    m_play.enableButton(StageButton::Hint, false);
    m_summaryDelay->start(SummaryDelaySeconds);
}

void ReviewSession::stop() {
    ReviewRound* r = round();
    if (!r || summaryShown()) return;
    m_play.SkipQuestionOnShow();
    r->stop();
    showSummary();
}

void ReviewSession::showSummary() {
    // Escape may cut the pause short: it must not run out over the next round.
    m_summaryDelay->stop();
    for (StageButton b : {StageButton::Shutudai, StageButton::Hint, StageButton::Undo})
        m_play.enableButton(b, false);
    m_stopProxy->setVisible(false);
    m_play.clearStage();

    m_scheduler->refresh();
    const qint64 now = m_scheduler->nowMs();
    const int offset = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
    QList<ReviewSummary::Line> lines;
    for (const Settled& s : m_settled) {
        const std::optional<qint64> due = m_scheduler->dueMs(s.mondaiNo);
        lines.append({m_catalogue.MondaiSeikai(s.mondaiNo), s.result,
                      due ? comesBackText(*due, now, offset) : QString()});
    }
    m_summary->setResults(lines,
                          static_cast<int>(m_scheduler->dueQuestions(ReviewRound::MostQuestions).size()));
    const QSizeF size = m_summaryProxy->size();
    const qreal width = m_summaryProxy->scene()->width();
    m_summaryProxy->setPos((width - size.width()) / 2, std::max(40.0, (520 - size.height()) / 2 + 20));
    raiseOverAll(m_summaryProxy);
    m_summaryProxy->setVisible(true);
    m_summaryProxy->setFocus();
    m_summary->backButton()->setFocus();
}

void ReviewSession::backToGame() {
    if (running()) end(true);
}

void ReviewSession::putGameBackForClosing() {
    if (running()) end(false);
}

void ReviewSession::end(bool moving) {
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
    m_settled.clear();
}
