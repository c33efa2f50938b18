#include "app/form1.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_model.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "collection/proverb_collection.h"
#include "fakes.h"
#include "history/history_store.h"
#include "platform/face_button.h"
#include "review/player_weights.h"
#include "review/review_fitter.h"
#include "review/review_scheduler.h"
#include "save_helpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

using namespace SaveHelpers;

namespace {

constexpr qint64 Day = 86'400'000;
// 2026-12-16 00:00 UTC.
constexpr qint64 Dec16 = 1'797'379'200'000;

QList<double> asList(const Fsrs::Weights& w) {
    return QList<double>(w.begin(), w.end());
}

// Weights a child who forgets nothing for months would have: every first stability 90 days.
Fsrs::Weights slowForgetting() {
    Fsrs::Weights w = Fsrs::DefaultWeights;
    for (int i = 0; i < 4; ++i)
        w[size_t(i)] = 90;
    return w;
}

StoredFit keptFit(const Fsrs::Weights& w, qint64 items) {
    StoredFit fit;
    fit.weights = asList(w);
    fit.fittedAtMs = Dec16;
    fit.itemCount = items;
    fit.heldOutLoss = 0.3;
    fit.replacedLoss = 0.4;
    fit.scope = QStringLiteral("all");
    fit.triedItemCount = items;
    return fit;
}

// Runs one statement on the file through a connection of its own, as a stray tool would.
bool execOn(const QString& path, const QString& sql) {
    const QString name = QStringLiteral("tool");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

struct HistoryFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(HistoryStore::fileName());
    HistoryStore store{path};
};

} // namespace

TEST(PlayerWeights, AKeptFitIsUsedAsStoredAndSaysHowManyItemsItCameFrom) {
    HistoryFixture fx;
    EXPECT_FALSE(PlayerWeights::read(fx.store).fitted);
    ASSERT_TRUE(fx.store.storeFit(keptFit(slowForgetting(), 75)));
    const PlayerWeights p = PlayerWeights::read(fx.store);
    EXPECT_TRUE(p.fitted);
    EXPECT_EQ(p.weights, slowForgetting());
    EXPECT_EQ(p.itemCount, 75);
}

// Whatever is wrong with what is stored, the player plays on with the defaults, and no one is told.
TEST(PlayerWeights, AStoredFitThatIsNotTheModelsWeightsMeansTheDefaults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto with = [](size_t i, double v) {
        QList<double> w = asList(slowForgetting());
        w[qsizetype(i)] = v;
        return w;
    };
    struct Case {
        const char* name;
        QList<double> weights;
    };
    const Case cases[] = {
        {"twenty weights", asList(slowForgetting()).mid(0, 20)},
        {"twenty-two weights", asList(slowForgetting()) << 0.5},
        {"none", {}},
        {"not a number", with(7, nan)},
        {"infinite", with(10, inf)},
        {"a first stability of nothing", with(0, 0)},
        {"a first stability of centuries", with(3, 50'000)},
        {"a decay past the model's", with(20, 0.95)},
        {"a decay too flat", with(20, 0.01)},
        {"a negative weight", with(8, -1)},
        {"a first difficulty past the scale", with(4, 11)},
        {"an Easy bonus that shortens", with(16, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryFixture fx;
        StoredFit fit = keptFit(slowForgetting(), 75);
        fit.weights = c.weights;
        ASSERT_TRUE(fx.store.storeFit(fit));
        const PlayerWeights p = PlayerWeights::read(fx.store);
        EXPECT_FALSE(p.fitted);
        EXPECT_EQ(p.weights, Fsrs::DefaultWeights);
        EXPECT_EQ(p.itemCount, 0);
    }
    // Text no game wrote: words, a list with a hole, numbers run together, nan spelt out.
    for (const char* text :
         {"'ein zwei drei'", "'0.5  1.2 x 3'", "'0.5,1.2,3'", "''", "NULL", "42",
          "'nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan'"}) {
        SCOPED_TRACE(text);
        HistoryFixture fx;
        ASSERT_TRUE(fx.store.storeFit(keptFit(slowForgetting(), 75)));
        ASSERT_TRUE(execOn(
            fx.path, QStringLiteral("UPDATE fitted_weights SET weights = %1").arg(QLatin1String(text))));
        EXPECT_FALSE(PlayerWeights::read(fx.store).fitted);
        EXPECT_EQ(PlayerWeights::read(fx.store).weights, Fsrs::DefaultWeights);
    }
}

TEST(PlayerWeights, TakingTheRowAwayMeansTheDefaults) {
    HistoryFixture fx;
    ASSERT_TRUE(fx.store.storeFit(keptFit(slowForgetting(), 75)));
    ASSERT_TRUE(PlayerWeights::read(fx.store).fitted);
    ASSERT_TRUE(execOn(fx.path, QStringLiteral("DELETE FROM fitted_weights")));
    EXPECT_FALSE(PlayerWeights::read(fx.store).fitted);
    EXPECT_EQ(PlayerWeights::read(fx.store).weights, Fsrs::DefaultWeights);
}

// The badge, the round and the summary all go by the scheduler: one missed two days ago is
// due again within the day by the defaults, and not for months by a child's own slow forgetting.
TEST(ReviewScheduler, GoesByTheWeightsItIsGiven) {
    HistoryFixture fx;
    const qint64 now = Dec16 + 3 * Day;
    ASSERT_TRUE(fx.store.record({now - 3 * Day, 1, {5, {}, {}}, AnswerResult::Wrong, 0, 8.0, 1}));
    ASSERT_TRUE(fx.store.record({now - 2 * Day, 1, {6, {}, {}}, AnswerResult::Wrong, 0, 8.0, 1}));
    const auto scheduler = [&](ReviewScheduler::WeightsOf weights) {
        auto s = std::make_unique<ReviewScheduler>(
            fx.store, [](const QuestionKey& k) { return k.builtinNo; },
            [](const AnswerEntry&) { return 20.0; }, [now] { return now; }, std::move(weights));
        s->refresh();
        return s;
    };
    const auto byDefaults = scheduler({});
    const auto byStored = scheduler([&] { return PlayerWeights::read(fx.store).weights; });
    EXPECT_EQ(byDefaults->dueCount(), 2);
    EXPECT_EQ(byStored->dueCount(), 2) << "nothing stored yet: the defaults";
    EXPECT_EQ(byStored->dueMs(5), byDefaults->dueMs(5));

    ASSERT_TRUE(fx.store.storeFit(keptFit(slowForgetting(), 75)));
    byStored->refresh();
    EXPECT_EQ(byStored->dueCount(), 0);
    EXPECT_TRUE(byStored->dueQuestions(10).isEmpty());
    ASSERT_TRUE(byStored->dueMs(5));
    EXPECT_GT(*byStored->dueMs(5), now + 60 * Day);
    EXPECT_LT(*byDefaults->dueMs(5), now);
}

namespace {
struct WindowFixture : HistoryFixture {
    QuestionCatalogue catalogue;
    FakeServices fs;
    QCheckBox sound;
    WindowFixture() { catalogue.FillCatalogue(); }
};
} // namespace

TEST(CollectionWindow, NextReviewAndItsFilterGoByThePlayersWeightsAndSaySo) {
    WindowFixture fx;
    const qint64 now = fx.fs.wallClock.now;
    ASSERT_TRUE(fx.store.record({now - 3 * Day, 1, {5, {}, {}}, AnswerResult::Wrong, 0, 8.0, 1}));
    CollectionWindow w(fx.store, fx.catalogue, fx.fs.services, &fx.sound);
    const auto dueNow = [&] {
        w.filterButton(CollectionFilter::DueNow)->click();
        return w.filterModel()->numbers();
    };
    const auto nextReview = [&] {
        return w.model()
            ->data(w.model()->index(w.model()->rowOfNumber(5), CollectionModel::NextReview))
            .toString();
    };
    w.open(0);
    EXPECT_EQ(dueNow(), QList<int>{5});
    EXPECT_EQ(nextReview(), QStringLiteral("今日"));
    EXPECT_EQ(w.reviewBasisLabel()->text(),
              QStringLiteral(
                  "復習する日は、まだみんなと同じ決め方です。答えがふえると、この子に合わせて決めます。"));

    ASSERT_TRUE(fx.store.storeFit(keptFit(slowForgetting(), 75)));
    w.open(0);
    EXPECT_TRUE(dueNow().isEmpty());
    EXPECT_NE(nextReview(), QStringLiteral("今日"));
    EXPECT_EQ(w.reviewBasisLabel()->text(),
              QStringLiteral("復習する日は、これまでの 75 回の答えから、この子に合わせて決めています。"));

    ASSERT_TRUE(fx.store.forgetFit());
    w.open(0);
    EXPECT_EQ(dueNow(), QList<int>{5});
}

namespace {

// Weights by which everything is forgotten at once.
Fsrs::Weights fastForgetting() {
    Fsrs::Weights w = Fsrs::DefaultWeights;
    for (int i = 0; i < 4; ++i)
        w[size_t(i)] = 0.001;
    return w;
}

// A fit that is told what to return, and notes what it was given and where it ran. It may be
// held at its start until the test lets it go.
struct ScriptedFit {
    Fsrs::Weights result = slowForgetting();
    std::atomic<int> calls = 0;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    std::atomic<std::size_t> lastItems = 0;
    std::thread::id ranOn;
    std::shared_future<void> gate;

    ReviewFitter::Fit function() {
        return [this](const std::vector<FsrsFit::Item>& items, const Fsrs::Weights&) {
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            ++calls;
            ranOn = std::this_thread::get_id();
            lastItems = items.size();
            // Bounded, so that a fit wrongly run on the test's own thread fails instead of hanging.
            if (gate.valid()) gate.wait_for(std::chrono::seconds(20));
            --running;
            return result;
        };
    }
};

// A child who remembers everything: each question right on days 0, 10 and 30 from `firstDay`,
// two items a question. The defaults expect much of it forgotten by then.
void rememberEverything(HistoryStore& store, int firstQuestion, int questions, qint64 firstDay) {
    for (const int day : {0, 10, 30})
        for (int q = firstQuestion; q < firstQuestion + questions; ++q)
            ASSERT_TRUE(store.record({firstDay + day * Day + q * 1000,
                                      1,
                                      {q, {}, {}},
                                      AnswerResult::Right,
                                      0,
                                      8.0,
                                      1,
                                      AnswerSource::Game,
                                      20}));
}

struct FitterFixture : HistoryFixture {
    qint64 now = Dec16 + 40 * Day;
    ScriptedFit scripted;
    ReviewFitter fitter{store, [](const AnswerEntry& e) { return e.secondsGiven; }, [this] { return now; },
                        scripted.function()};
    QSignalSpy changed{&fitter, &ReviewFitter::weightsChanged};
    QSignalSpy ended{&fitter, &ReviewFitter::fitEnded};

    // Considers a fit and waits for it, if one was started.
    void fitIfDue() {
        const int before = int(ended.size());
        fitter.considerFitting();
        if (fitter.isFitting()) {
            EXPECT_TRUE(ended.wait(30'000));
        }
        EXPECT_FALSE(fitter.isFitting());
        EXPECT_LE(int(ended.size()), before + 1);
    }
};

} // namespace

TEST(ReviewFitter, KeepsAFitThatPredictsTheHeldOutAnswersBetterAndStoresIt) {
    FitterFixture fx;
    rememberEverything(fx.store, 1, 20, Dec16);
    fx.fitIfDue();
    ASSERT_EQ(fx.scripted.calls, 1);
    EXPECT_NE(fx.scripted.ranOn, std::this_thread::get_id());
    EXPECT_EQ(fx.scripted.lastItems, 32u) << "the newest fifth of 40 items held out";
    const std::optional<StoredFit> stored = fx.store.storedFit();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->weights, asList(slowForgetting()));
    EXPECT_EQ(stored->itemCount, 40);
    EXPECT_EQ(stored->triedItemCount, 40);
    EXPECT_EQ(stored->fittedAtMs, fx.now);
    EXPECT_EQ(stored->scope, QStringLiteral("first_stabilities"));
    EXPECT_LT(stored->heldOutLoss, stored->replacedLoss);
    EXPECT_EQ(fx.changed.size(), 1);
    EXPECT_TRUE(PlayerWeights::read(fx.store).fitted);
}

TEST(ReviewFitter, AFitThatPredictsWorseIsNotKeptAndTheTryIsNotedSoItWaitsForNewAnswers) {
    FitterFixture fx;
    rememberEverything(fx.store, 1, 20, Dec16);
    fx.scripted.result = fastForgetting();
    fx.fitIfDue();
    ASSERT_EQ(fx.scripted.calls, 1);
    EXPECT_EQ(fx.changed.size(), 0);
    EXPECT_FALSE(PlayerWeights::read(fx.store).fitted) << "still the defaults";
    ASSERT_TRUE(fx.store.storedFit());
    EXPECT_EQ(fx.store.storedFit()->triedItemCount, 40);
    fx.fitIfDue();
    EXPECT_EQ(fx.scripted.calls, 1) << "no new answers, no second try";

    // Kept weights stay in use when a later fit does worse than they do.
    fx.scripted.result = slowForgetting();
    rememberEverything(fx.store, 21, 4, Dec16);
    fx.fitIfDue();
    ASSERT_EQ(fx.scripted.calls, 2);
    ASSERT_EQ(fx.changed.size(), 1);
    const StoredFit kept = *fx.store.storedFit();
    fx.scripted.result = fastForgetting();
    fx.now += Day;
    rememberEverything(fx.store, 25, 4, Dec16);
    fx.fitIfDue();
    ASSERT_EQ(fx.scripted.calls, 3);
    EXPECT_EQ(fx.changed.size(), 1);
    const StoredFit after = *fx.store.storedFit();
    EXPECT_EQ(after.weights, kept.weights);
    EXPECT_EQ(after.fittedAtMs, kept.fittedAtMs);
    EXPECT_EQ(after.itemCount, kept.itemCount);
    EXPECT_EQ(after.triedItemCount, 56);
}

TEST(ReviewFitter, StartsNoFitUntilTheHistoryHoldsEightItemsMoreThanAtTheLastTry) {
    struct Case {
        const char* name;
        std::function<void(HistoryStore&)> history;
    };
    const Case cases[] = {
        {"no history at all", [](HistoryStore&) {}},
        {"seven items",
         [](HistoryStore& s) {
             rememberEverything(s, 1, 3, Dec16);
             s.record({Dec16 + 50 * Day, 1, {1, {}, {}}, AnswerResult::Right, 0, 8, 1});
         }},
        {"many answers, all on one day: no item",
         [](HistoryStore& s) {
             for (int i = 0; i < 40; ++i)
                 ASSERT_TRUE(
                     s.record({Dec16 + i * 60'000, 1, {1 + i % 4, {}, {}}, AnswerResult::Right, 0, 8, 1}));
         }},
        {"seven items since the last try",
         [](HistoryStore& s) {
             rememberEverything(s, 1, 20, Dec16);
             StoredFit tried;
             tried.triedItemCount = 40;
             ASSERT_TRUE(s.storeFit(tried));
             rememberEverything(s, 21, 3, Dec16);
             s.record({Dec16 + 50 * Day, 1, {21, {}, {}}, AnswerResult::Right, 0, 8, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitterFixture fx;
        c.history(fx.store);
        const std::optional<StoredFit> before = fx.store.storedFit();
        fx.fitIfDue();
        EXPECT_EQ(fx.scripted.calls, 0);
        EXPECT_EQ(fx.changed.size(), 0);
        const std::optional<StoredFit> after = fx.store.storedFit();
        EXPECT_EQ(after.has_value(), before.has_value());
        if (after && before) {
            EXPECT_EQ(after->triedItemCount, before->triedItemCount);
        }
    }
}

// The fit runs off the UI thread, which goes on while it works; asked again meanwhile, no second
// fit starts beside it, but the request is taken up once it is done.
TEST(ReviewFitter, FitsOffTheUiThreadOneAtATimeAndTakesUpARequestMadeMeanwhile) {
    FitterFixture fx;
    rememberEverything(fx.store, 1, 20, Dec16);
    std::promise<void> gate;
    fx.scripted.gate = gate.get_future().share();
    fx.fitter.considerFitting();
    ASSERT_TRUE(fx.fitter.isFitting());
    while (fx.scripted.calls == 0)
        std::this_thread::yield();
    // Answers keep coming while it fits.
    rememberEverything(fx.store, 21, 5, Dec16);
    fx.fitter.considerFitting();
    fx.fitter.considerFitting();
    QCoreApplication::processEvents();
    EXPECT_EQ(fx.scripted.calls, 1);
    EXPECT_TRUE(fx.fitter.isFitting());
    EXPECT_NE(fx.scripted.ranOn, std::this_thread::get_id());
    gate.set_value();
    ASSERT_TRUE(fx.ended.wait(30'000));
    // The request made meanwhile: ten more items, a second fit.
    if (fx.fitter.isFitting()) {
        ASSERT_TRUE(fx.ended.wait(30'000));
    }
    EXPECT_EQ(fx.scripted.calls, 2);
    EXPECT_EQ(fx.scripted.mostAtOnce, 1);
    EXPECT_EQ(fx.scripted.lastItems, 40u);
    EXPECT_EQ(fx.store.storedFit()->triedItemCount, 50);
    EXPECT_NE(fx.scripted.ranOn, std::this_thread::get_id());
}

namespace {

// The real window on fakes, past its title, over a history of 40 items in the player's folder.
struct FittingWindow {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    FittingWindow() {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        {
            HistoryStore store(fs.playerFolder.file(HistoryStore::fileName()));
            rememberEverything(store, 1, 20, fs.wallClock.now - 60 * Day);
        }
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        useRealRandom(fs, 11);
        endTitle(fs, *form);
    }
    void timeOut(int n) {
        pose(fs, *form, n);
        fs.clock.now += form->Play->Round.KaitoLimitTime;
        form->Timer1Timer();
    }
    std::optional<StoredFit> stored() {
        return HistoryStore(fs.playerFolder.file(HistoryStore::fileName())).storedFit();
    }
};

} // namespace

// The window asks for a fit once a game is over, never while one goes on. The fit runs with the
// real model, and its outcome, kept or not, is noted in the player's history.
TEST(ReviewFitterInTheWindow, AGameOverConsidersAFitAndAGameGoingOnDoesNot) {
    FittingWindow w;
    TForm1& f = *w.form;
    QSignalSpy ended(f.Fitter, &ReviewFitter::fitEnded);
    w.timeOut(31);
    w.timeOut(32);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.Fitter->isFitting()) << "the game goes on";
    EXPECT_FALSE(w.stored());

    f.Play->Game.FuseikaiCount = 4;
    w.timeOut(33);
    ASSERT_TRUE(f.Play->Game.GameOver);
    ASSERT_TRUE(f.Fitter->isFitting());
    ASSERT_TRUE(ended.wait(30'000));
    ASSERT_TRUE(w.stored());
    EXPECT_EQ(w.stored()->triedItemCount, 40);
}

// The collection opens on a game's misses while its fit runs: its review times follow the kept
// weights as soon as they are stored, without being opened again.
TEST(ReviewFitterInTheWindow, AnOpenCollectionTakesUpWeightsKeptWhileItIsShown) {
    FittingWindow w;
    TForm1& f = *w.form;
    QSignalSpy ended(f.Fitter, &ReviewFitter::fitEnded);
    f.Play->Game.FuseikaiCount = 4;
    w.timeOut(33);
    ASSERT_TRUE(f.Play->Game.GameOver);
    f.BtnZukan->click();
    CollectionWindow* c = f.Collection->window();
    ASSERT_TRUE(c && c->isVisible());
    const QString before = c->reviewBasisLabel()->text();
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(30'000));
    ASSERT_TRUE(PlayerWeights::read(*f.History).fitted) << "the fixture's fit is kept";
    EXPECT_NE(c->reviewBasisLabel()->text(), before);
    EXPECT_TRUE(c->reviewBasisLabel()->text().contains(QStringLiteral("この子に合わせて決めています")));
}
