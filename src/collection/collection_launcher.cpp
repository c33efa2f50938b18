#include "collection/collection_launcher.h"

#include "collection/collection_window.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsProxyWidget>
#include <QVariantAnimation>

CollectionLauncher::CollectionLauncher(QAbstractButton* button, QAbstractButton* follows,
                                       HistoryStore& history, const AnswerRecorder& recorder,
                                       std::function<bool()> gameEnded, WindowFactory makeWindow,
                                       QObject* parent)
    : QObject(parent), m_button(button), m_follows(follows), m_history(history), m_recorder(recorder),
      m_gameEnded(std::move(gameEnded)), m_makeWindow(std::move(makeWindow)) {
    connect(m_button, &QAbstractButton::clicked, this, &CollectionLauncher::open);
    // Watching the other button's state rather than the game: the game's rules decide when
    // that button may be used, and the collection may be opened at exactly those times.
    m_follows->installEventFilter(this);
    m_button->setEnabled(m_follows->isEnabled());
}

bool CollectionLauncher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_follows && event->type() == QEvent::EnabledChange) followEnabled();
    return QObject::eventFilter(watched, event);
}

void CollectionLauncher::followEnabled() {
    const bool enabled = m_follows->isEnabled();
    m_button->setEnabled(enabled);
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
    if (!m_window) m_window = m_makeWindow();
    const bool missed = m_glowing;
    setGlowing(false);
    if (missed)
        m_window->open(m_recorder.gameId(), CollectionFilter::ThisGame, true);
    else
        m_window->open(m_recorder.gameId());
}
