#include "collection/collection_launcher.h"

#include "collection/collection_window.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QVariantAnimation>

CollectionLauncher::CollectionLauncher(QAbstractButton* button, QAbstractButton* follows,
                                       HistoryStore& history, const AnswerRecorder& recorder,
                                       std::function<bool()> gameEnded, WindowFactory makeWindow,
                                       QObject* parent)
    : QObject(parent), m_button(button), m_history(history), m_recorder(recorder),
      m_gameEnded(std::move(gameEnded)), m_makeWindow(std::move(makeWindow)) {
    connect(m_button, &QAbstractButton::clicked, this, &CollectionLauncher::open);
    // Watching the other button's state rather than the game: the game's rules decide when
    // that button may be used, and the collection may be opened at exactly those times.
    follows->installEventFilter(this);
    m_button->setEnabled(follows->isEnabled());

    // A small round count in the button's top right corner, as on a phone's icons.
    m_badge = new QLabel(m_button);
    m_badge->setAlignment(Qt::AlignCenter);
    QFont f = m_badge->font();
    f.setPixelSize(12);
    f.setBold(true);
    m_badge->setFont(f);
    m_badge->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: #E84A3C; border: 1px solid #FFF0E0; border-radius: 9px; padding: 0 4px; }"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setVisible(false);
}

void CollectionLauncher::setReviewOffer(std::function<ReviewOffer()> offer) {
    m_offer = std::move(offer);
    updateBadge();
}

void CollectionLauncher::updateBadge() {
    m_lastOffer = m_offer ? m_offer() : ReviewOffer{};
    const int due = m_lastOffer.due;
    if (due <= 0) {
        m_badge->setVisible(false);
        return;
    }
    m_badge->setText(due > 99 ? QStringLiteral("99+") : QString::number(due));
    m_badge->setToolTip(QStringLiteral("復習が必要なことわざ：%1").arg(due));
    m_badge->adjustSize();
    const int w = std::max(18, m_badge->width());
    m_badge->setGeometry(m_button->width() - w - 2, 2, w, 18);
    m_badge->setVisible(true);
}

bool CollectionLauncher::eventFilter(QObject* watched, QEvent* event) {
    // Only the followed button is watched. The filter also sees the events its destruction sends,
    // when the object is no longer a button: it is taken as one only through a cast that checks.
    if (event->type() == QEvent::EnabledChange) {
        if (const auto* follows = qobject_cast<const QAbstractButton*>(watched))
            followEnabled(follows->isEnabled());
    }
    return QObject::eventFilter(watched, event);
}

void CollectionLauncher::followEnabled(bool enabled) {
    m_button->setEnabled(enabled);
    // Answers have been added since it was last read, or a round has ended.
    if (enabled) updateBadge();
    if (!enabled) {
        // The next question is under way: the missed ones of the last game are no longer "this game".
        setGlowing(false);
        return;
    }
    if (!m_gameEnded() || m_recorder.gameId() == 0) return;
    for (const AnswerEntry& a : m_history.gameAnswers(m_recorder.gameId())) {
        if (isMiss(a.result)) {
            setGlowing(true);
            return;
        }
    }
}

void CollectionLauncher::setGlowing(bool on) {
    if (on == m_glowing) return;
    m_glowing = on;
    QGraphicsProxyWidget* proxy = m_button->graphicsProxyWidget();
    QWidget* target = m_button;
    if (!on) {
        if (proxy)
            proxy->setGraphicsEffect(nullptr);
        else
            target->setGraphicsEffect(nullptr);
        return;
    }
    // A golden halo that breathes slowly: seen, but not louder than the game.
    auto* glow = new QGraphicsDropShadowEffect;
    glow->setOffset(0, 0);
    glow->setColor(QColor(0xFF, 0xD7, 0x00));
    glow->setBlurRadius(26);
    auto* breath = new QVariantAnimation(glow);
    breath->setStartValue(14.0);
    breath->setKeyValueAt(0.5, 34.0);
    breath->setEndValue(14.0);
    breath->setDuration(1600);
    breath->setLoopCount(-1);
    connect(breath, &QVariantAnimation::valueChanged, glow,
            [glow](const QVariant& v) { glow->setBlurRadius(v.toReal()); });
    if (proxy)
        proxy->setGraphicsEffect(glow);
    else
        target->setGraphicsEffect(glow);
    breath->start();
}

void CollectionLauncher::open() {
    if (!m_window) {
        m_window = m_makeWindow();
        connect(m_window, &CollectionWindow::reviewRequested, this, [this] {
            m_window->close();
            emit reviewRequested();
        });
        connect(m_window, &CollectionWindow::practiceRequested, this, [this](const QList<int>& questions) {
            m_window->close();
            emit practiceRequested(questions);
        });
    }
    updateBadge();
    m_window->setReviewOffer(m_lastOffer.round);
    const bool missed = m_glowing;
    setGlowing(false);
    if (missed)
        m_window->open(m_recorder.gameId(), CollectionFilter::ThisGame, true);
    else
        m_window->open(m_recorder.gameId());
}
