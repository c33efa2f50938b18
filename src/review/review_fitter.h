#pragma once
#include "platform/background_task.h"
#include "review/fsrs.h"
#include "review/fsrs_fit.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <vector>

class HistoryStore;

// Fits the memory model to the player's own answers now and then, by itself: once the history
// holds enough items more than at the last try, a fit runs in the background on copies, and its
// weights are kept only when they predict the newest answers better than the ones in use. The
// game never waits for it, and only one runs at a time.
class ReviewFitter : public QObject {
    Q_OBJECT
public:
    using SecondsGiven = std::function<double(const AnswerEntry&)>;
    using WallClock = std::function<qint64()>; // UTC milliseconds since the epoch
    // Runs off the UI thread on what it is handed.
    using Fit =
        std::function<Fsrs::Weights(const std::vector<FsrsFit::Item>& items, const Fsrs::Weights& start)>;

    // A fit is tried once the history holds this many items more than at the last try.
    static constexpr std::size_t NewItemsForAFit = 8;

    ReviewFitter(HistoryStore& history, SecondsGiven secondsGiven, WallClock now, QObject* parent = nullptr);
    ReviewFitter(HistoryStore& history, SecondsGiven secondsGiven, WallClock now, Fit fit,
                 QObject* parent = nullptr);
    ~ReviewFitter() override;

    bool isFitting() const { return m_task.isPending(); }

public slots:
    // After a game or a round: starts a fit if the history has grown enough. Asked while one
    // runs, it is asked again once that one is done.
    void considerFitting();

signals:
    // Other weights are in use: what was worked out with the old ones is out of date.
    void weightsChanged();
    // A fit that was started has ended, kept or not.
    void fitEnded();

private:
    struct Outcome {
        bool tried = false; // false: too few items after all
        std::size_t itemCount = 0;
        FsrsFit::Scope scope = FsrsFit::Scope::Defaults;
        Fsrs::Weights weights{};
        double heldOutLoss = 0;
        double replacedLoss = 0;
        bool better = false;
    };
    static Outcome attempt(const QList<AnswerEntry>& entries, const SecondsGiven& secondsGiven,
                           const Fsrs::Weights& current, std::size_t triedItems, const Fit& fit);
    void fitDone();

    HistoryStore& m_history;
    SecondsGiven m_secondsGiven;
    WallClock m_now;
    Fit m_fit;
    bool m_askedMeanwhile = false;
    BackgroundTask<Outcome> m_task;
};
