#include "review/review_session.h"

#include "catalogue/question_catalogue.h"
#include "history/answer_recorder.h"
#include "play/play_controller.h"
#include "review/memory_model.h"
#include "review/review_round.h"
#include "review/review_scheduler.h"
#include "review/review_summary.h"

#include <QDateTime>
#include <QPushButton>

ReviewSession::ReviewSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                             AnimationClock& animations, std::unique_ptr<ReviewScheduler> scheduler,
                             AnswerRecorder& recorder, AnswerRecorder& gameRecorder, QObject* parent)
    : RoundOverGame(play, scene, animations, recorder, gameRecorder,
                    {QStringLiteral("復習をやめて、ゲームにもどります（Esc キー）"),
                     QStringLiteral("ふくしゅうをやめる"),
                     QStringLiteral("ふくしゅうをやめて、ゲームにもどります。Esc キーでもおせます")},
                    parent),
      m_catalogue(catalogue), m_scheduler(std::move(scheduler)) {
    makeWidgets();
}

ReviewSession::~ReviewSession() = default;

QWidget* ReviewSession::makeSummary() {
    m_summary = new ReviewSummary;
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
        hideSummary();
        beginRound(due);
    });
    return m_summary;
}

QAbstractButton* ReviewSession::summaryBackButton() const {
    return m_summary->backButton();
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
    routeAnswersToRound();
    whileRunning(connect(&m_play, &PlayController::answerSettled, this,
                         [this](int32_t n, AnswerResult r) { m_settled.append({n, r}); }));
    emit started();
    beginRound(due);
}

void ReviewSession::beginRound(const QList<int32_t>& questions) {
    m_settled.clear();
    m_recorder.gameStarted();
    auto round = std::make_unique<ReviewRound>(m_play.Round, questions, m_play.game());
    if (running()) {
        m_play.replaceTop(std::move(round));
    } else {
        m_play.push(std::move(round));
        setRunning();
    }
    beginPlaying();
}

void ReviewSession::stopRound() {
    if (ReviewRound* r = round()) r->stop();
}

void ReviewSession::fillSummary() {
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
}
