#include "review/review_session.h"

#include "app/form1.h"
#include "history/answer_recorder.h"
#include "platform/animation_delay.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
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
#include <array>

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

// Everything a control shows that a round may change.
struct ControlLook {
    bool visible = false;
    qreal z = 0;
    float y = 0;
    float opacity = 1;

    static ControlLook of(const Control* c) { return {c->isVisible(), c->zValue(), c->positionY(), c->opacityValue()}; }
    void applyTo(Control* c) const {
        c->setPositionY(y);
        c->setZValue(z);
        c->setOpacityValue(opacity);
        c->setVisible(visible);
    }
};
} // namespace

struct ReviewSession::Aside {
    GameState game;
    QuestionRound round;
    std::unique_ptr<PlayMode> mode;
    bool title = false;

    struct Firefly {
        bool visible = false;
        QString letter;
        QColor colour;
        float x = 0, y = 0, w = 0, h = 0, opacity = 1;
        bool onRow = false;
        float oldX = 0, oldY = 0;
    };
    std::array<Firefly, TForm1::HotaruCount> fireflies;
    // The counters' labels as they read: a label may show a value its counter has since left.
    std::array<QString, 7> counters;
    bool blinking = false;
    float wrongOpacity = 1;
    bool zone = false;

    QImage picture;
    QString pictureName;
    float pictureAngle = 0;
    QColor glow;
    ControlLook pictureLook, logo, written, message;
    QString writtenText, messageText;
    bool shutudai = false, hint = false, undo = false, tuika = false;
};

namespace {
constexpr Counter Counters[] = {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Score,
                                Counter::HighScore, Counter::Hint, Counter::Time};
}

ReviewSession::ReviewSession(TForm1& form, std::unique_ptr<ReviewScheduler> scheduler, AnswerRecorder& recorder,
                             AnswerRecorder& gameRecorder, QObject* parent)
    : QObject(parent), m_form(form), m_scheduler(std::move(scheduler)),
      m_recorder(recorder), m_gameRecorder(gameRecorder) {
    // In the collection button's place, which a round has no use for.
    m_stop = new QPushButton(QStringLiteral("やめる"));
    m_stop->setToolTip(QStringLiteral("復習をやめて、ゲームにもどります（Esc キー）"));
    m_stop->setAccessibleName(QStringLiteral("復習をやめる"));
    m_stop->setFocusPolicy(Qt::TabFocus);
    QFont f = m_stop->font();
    f.setPixelSize(20);
    f.setBold(true);
    m_stop->setFont(f);
    m_stop->setStyleSheet(QStringLiteral(
        "QPushButton { color: #F0F8FF; background: #3A366E; border: 2px solid #C9A227; border-radius: 10px; }"
        "QPushButton:hover { background: #4A4588; } QPushButton:focus { border-color: #FFD700; }"));
    m_stop->setFixedSize(100, 64);
    m_stopProxy = m_form.Scene->addWidget(m_stop);
    m_stopProxy->setPos(150, 525);
    m_stopProxy->setVisible(false);
    connect(m_stop, &QPushButton::clicked, this, &ReviewSession::stop);

    m_summary = new ReviewSummary;
    m_summaryProxy = m_form.Scene->addWidget(m_summary);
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

    // Escape as the keyboard's play takes its keys: in the view, whatever has focus in it, and
    // in the window.
    m_form.View->installEventFilter(this);
    m_form.installEventFilter(this);

    // On the animation clock, as the last answer's animations are.
    m_summaryDelay = new AnimationDelay(m_form.services.animations, this);
    connect(m_summaryDelay, &AnimationDelay::elapsed, this, [this] {
        if (running() && !summaryShown()) showSummary();
    });
    connect(&m_form, &TForm1::roundOver, this, &ReviewSession::roundOver);
    connect(&m_form, &TForm1::closing, this, &ReviewSession::putGameBackForClosing);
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
    return m_aside != nullptr;
}

bool ReviewSession::summaryShown() const {
    return m_summaryProxy->isVisible();
}

ReviewRound* ReviewSession::round() const {
    return running() ? dynamic_cast<ReviewRound*>(m_form.Mode.get()) : nullptr;
}

int ReviewSession::dueCount() const {
    return m_scheduler->dueCount();
}

int ReviewSession::roundSize() {
    m_scheduler->refresh();
    return static_cast<int>(m_scheduler->dueQuestions(ReviewRound::MostQuestions).size());
}

void ReviewSession::start() {
    if (running() || m_form.Round.Kaitochu) return;
    m_scheduler->refresh();
    const QList<int32_t> due = m_scheduler->dueQuestions(ReviewRound::MostQuestions);
    if (due.isEmpty()) return;

    TForm1& f = m_form;
    m_aside = std::make_unique<Aside>();
    Aside& a = *m_aside;
    a.game = f.Game;
    a.round = f.Round;
    a.title = f.Title;
    for (int i = 0; i < TForm1::HotaruCount; ++i) {
        const Hotaru& h = f.Hotarus[i];
        const RectangleControl* r = h.RectHotaru;
        a.fireflies[i] = {r->isVisible(), h.TextMoji->text(), h.TextMoji->color(), r->positionX(), r->positionY(),
                          r->width(), r->height(), r->opacityValue(), h.IsHotaruOnKaitoran, h.HotaruOldPosX,
                          h.HotaruOldPosY};
    }
    for (size_t i = 0; i < a.counters.size(); ++i)
        a.counters[i] = f.CounterLabel(Counters[i])->text();
    a.blinking = f.FloatAniFuseikaiCount->isRunning();
    a.wrongOpacity = f.LblFuseikaiCount->opacityValue();
    a.zone = f.RectClickZone->isVisible();
    a.picture = f.ImgTitle->picture();
    a.pictureName = f.EventPictureName;
    a.pictureAngle = f.ImgTitle->rotationAngle();
    a.glow = f.GlowEffectTitle->glowColor();
    a.pictureLook = ControlLook::of(f.ImgTitle);
    a.logo = ControlLook::of(f.ImgLogo);
    a.written = ControlLook::of(f.LblSeikaiBun);
    a.writtenText = f.LblSeikaiBun->text();
    a.message = ControlLook::of(f.LblMsg);
    a.messageText = f.LblMsg->text();
    a.shutudai = f.BtnShutudai->isEnabled();
    a.hint = f.BtnHint->isEnabled();
    a.undo = f.BtnUndo->isEnabled();
    a.tuika = f.BtnTuikaMondai->isEnabled();
    a.mode = std::move(f.Mode);

    // The round's own screen: no zone, no blinking, the stop button in the collection's place.
    f.StopFuseikaiBlink();
    f.RectClickZone->setVisible(false);
    f.BonusTime = 0;
    if (QGraphicsProxyWidget* zukan = f.BtnZukan->graphicsProxyWidget()) zukan->setVisible(false);
    raiseOverAll(m_stopProxy);
    m_stopProxy->setVisible(true);

    // The round's answers go to a round of their own in the history, never to the game's.
    disconnect(&f, &TForm1::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    disconnect(&f, &TForm1::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);
    m_listening << connect(&f, &TForm1::answerSettled, &m_recorder, &AnswerRecorder::answerSettled)
                << connect(&f, &TForm1::hintOnQuestion, &m_recorder, &AnswerRecorder::hintGiven)
                << connect(&f, &TForm1::answerSettled, this,
                           [this](int32_t n, AnswerResult r) { m_settled.append({n, r}); });
    beginRound(due);
}

void ReviewSession::beginRound(const QList<int32_t>& questions) {
    TForm1& f = m_form;
    m_settled.clear();
    m_recorder.gameStarted();
    f.Round = QuestionRound{};
    f.Mode = std::make_unique<ReviewRound>(f.Round, questions, *m_aside->mode);
    f.BtnShutudai->setEnabled(true);
    raiseOverAll(m_stopProxy);
    m_stopProxy->setVisible(true);
    f.BtnShutudaiClick();
}

void ReviewSession::roundOver() {
    if (!running()) return;
    // Nothing more to pose; the summary follows once the last answer has been seen.
    m_form.BtnShutudai->setEnabled(false);
    m_form.BtnHint->setEnabled(false);
    m_summaryDelay->start(SummaryDelaySeconds);
}

void ReviewSession::stop() {
    ReviewRound* r = round();
    if (!r || summaryShown()) return;
    skipQuestionOnShow();
    r->stop();
    showSummary();
}

void ReviewSession::skipQuestionOnShow() {
    TForm1& f = m_form;
    if (!f.Round.Kaitochu) return;
    f.Round.Kaitochu = false;
    emit f.answerSettled(f.Round.MondaiNo, AnswerResult::Skipped);
}

void ReviewSession::showSummary() {
    TForm1& f = m_form;
    // Escape may cut the pause short: it must not run out over the next round.
    m_summaryDelay->stop();
    for (QPushButton* b : {static_cast<QPushButton*>(f.BtnShutudai), static_cast<QPushButton*>(f.BtnHint),
                           static_cast<QPushButton*>(f.BtnUndo)})
        b->setEnabled(false);
    m_stopProxy->setVisible(false);
    clearStage();

    m_scheduler->refresh();
    const qint64 now = m_scheduler->nowMs();
    const int offset = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
    QList<ReviewSummary::Line> lines;
    for (const Settled& s : m_settled) {
        const std::optional<qint64> due = m_scheduler->dueMs(s.mondaiNo);
        lines.append({f.Catalogue.MondaiSeikai(s.mondaiNo), s.result,
                      due ? comesBackText(*due, now, offset) : QString()});
    }
    m_summary->setResults(lines, static_cast<int>(m_scheduler->dueQuestions(ReviewRound::MostQuestions).size()));
    const QSizeF size = m_summaryProxy->size();
    m_summaryProxy->setPos((TForm1::ClientWidth - size.width()) / 2, std::max(40.0, (520 - size.height()) / 2 + 20));
    raiseOverAll(m_summaryProxy);
    m_summaryProxy->setVisible(true);
    m_summaryProxy->setFocus();
    m_summary->backButton()->setFocus();
}

void ReviewSession::clearStage() {
    TForm1& f = m_form;
    for (Hotaru* h : f.Hotarus) {
        for (FloatAnimation* anim : {h->FloatAniWidth, h->FloatAniHeight, h->FloatAniX, h->FloatAniY}) {
            anim->stop();
            anim->setEnabled(false);
        }
        h->FloatAniLight->stop();
        h->RectHotaru->setVisible(false);
    }
    // The meaning and the furigana ride on the written form and go with it.
    f.LblSeikaiBun->setVisible(false);
    f.ImgTitle->setVisible(false);
}

void ReviewSession::backToGame() {
    if (!running()) return;
    restore(true);
}

void ReviewSession::putGameBackForClosing() {
    if (!running()) return;
    restore(false);
}

void ReviewSession::restore(bool animate) {
    TForm1& f = m_form;
    Aside& a = *m_aside;
    // Closed while a question was on show: it was not answered.
    skipQuestionOnShow();
    for (const QMetaObject::Connection& c : m_listening)
        disconnect(c);
    m_listening.clear();
    connect(&f, &TForm1::answerSettled, &m_gameRecorder, &AnswerRecorder::answerSettled);
    connect(&f, &TForm1::hintOnQuestion, &m_gameRecorder, &AnswerRecorder::hintGiven);

    f.Mode = std::move(a.mode);
    f.Game = a.game;
    f.Round = a.round;
    f.Title = a.title;

    const HotaruLayout layout = f.Layout();
    const bool flying = f.Title || f.Mode->firefliesFly();
    for (int i = 0; i < TForm1::HotaruCount; ++i) {
        Hotaru& h = f.Hotarus[i];
        for (FloatAnimation* anim : {h.FloatAniWidth, h.FloatAniHeight, h.FloatAniX, h.FloatAniY}) {
            anim->stop();
            anim->setEnabled(false);
        }
        h.FloatAniLight->stop();
        const Aside::Firefly& s = a.fireflies[i];
        h.TextMoji->setText(s.letter);
        h.TextMoji->setColor(s.colour);
        h.IsHotaruOnKaitoran = s.onRow;
        h.HotaruOldPosX = s.oldX;
        h.HotaruOldPosY = s.oldY;
        h.RectHotaru->setPosition(s.x, s.y);
        h.RectHotaru->setSize(s.w, s.h);
        h.RectHotaru->setOpacityValue(s.opacity);
        h.RectHotaru->setVisible(s.visible);
        if (!animate || !s.visible || s.onRow) continue;
        h.FloatAniLight->start();
        if (flying) {
            h.startBreathing();
            h.startWandering(layout, f.services.random);
        }
    }

    for (size_t i = 0; i < a.counters.size(); ++i)
        f.CounterLabel(Counters[i])->setText(a.counters[i]);
    f.LblFuseikaiCount->setOpacityValue(a.wrongOpacity);
    if (a.blinking && animate) f.FloatAniFuseikaiCount->start();
    f.RectClickZone->setVisible(a.zone);

    f.EventPictureName = a.pictureName;
    f.ImgTitle->setPicture(a.picture);
    f.ImgTitle->setRotationAngle(a.pictureAngle);
    f.GlowEffectTitle->setGlowColor(a.glow);
    a.pictureLook.applyTo(f.ImgTitle);
    if (a.pictureLook.visible) f.ImgTitle->prepareAhead();
    a.logo.applyTo(f.ImgLogo);
    // Hidden first: the meaning under it follows the written form as it is shown anew.
    f.LblSeikaiBun->setVisible(false);
    f.LblSeikaiBun->setText(a.writtenText);
    a.written.applyTo(f.LblSeikaiBun);
    f.LblMsg->setText(a.messageText);
    a.message.applyTo(f.LblMsg);

    f.BtnShutudai->setEnabled(a.shutudai);
    f.BtnHint->setEnabled(a.hint);
    f.BtnUndo->setEnabled(a.undo);
    f.BtnTuikaMondai->setEnabled(a.tuika);

    m_summaryProxy->setVisible(false);
    m_stopProxy->setVisible(false);
    if (QGraphicsProxyWidget* zukan = f.BtnZukan->graphicsProxyWidget()) zukan->setVisible(true);
    m_aside.reset();
    m_settled.clear();
}
