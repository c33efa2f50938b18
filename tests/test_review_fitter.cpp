#include "catalogue/question_catalogue.h"
#include "collection/collection_model.h"
#include "collection/collection_window.h"
#include "collection/proverb_collection.h"
#include "fakes.h"
#include "history/history_store.h"
#include "review/player_weights.h"
#include "review/review_scheduler.h"

#include <QCheckBox>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
