// Fits the memory model's weights to a review log and says how much better they predict it.
//
//   hirari_review_fit FILE.csv              a log with the header line question,day,grade and
//                                           one review a line in time order (grade 1..4)
//   hirari_review_fit --history FILE.sqlite a player's answer history, read only
//
// Prints the fitted weights, then as its last line the plain mean over all items for the
// defaults and the fitted weights. Exit code 2 for a file that cannot be read or a bad line.
#include "collection/proverb_collection.h"
#include "history/history_store.h"
#include "review/fsrs_fit.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

void fail(const QString& message) {
    std::fprintf(stderr, "hirari_review_fit: %s\n", qUtf8Printable(message));
}

// Nothing, and a message, for a file that cannot be read or has a bad line.
std::optional<std::vector<FsrsFit::ReviewRow>> readLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QTextStream in(&file);
    std::vector<FsrsFit::ReviewRow> rows;
    int lineNo = 0;
    bool header = false;
    double lastDay = -INFINITY;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        auto bad = [&](const QString& why) {
            fail(QStringLiteral("%1:%2: %3: %4").arg(path).arg(lineNo).arg(why, line));
            return std::nullopt;
        };
        if (line.isEmpty()) continue;
        if (!header) {
            if (line != QLatin1String("question,day,grade"))
                return bad(QStringLiteral("the first line must be question,day,grade"));
            header = true;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 3) return bad(QStringLiteral("expected three fields: question,day,grade"));
        const QString question = fields[0].trimmed();
        if (question.isEmpty()) return bad(QStringLiteral("the question is empty"));
        bool ok = false;
        const double day = fields[1].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(day)) return bad(QStringLiteral("the day is not a number"));
        if (day < lastDay)
            return bad(QStringLiteral("the day is before the line above's; reviews must be in time order"));
        const int grade = fields[2].trimmed().toInt(&ok);
        if (!ok || grade < 1 || grade > 4) return bad(QStringLiteral("the grade must be 1, 2, 3 or 4"));
        lastDay = day;
        rows.push_back({question, day, static_cast<Grade>(grade)});
    }
    if (!header) {
        fail(QStringLiteral("%1: empty; the first line must be question,day,grade").arg(path));
        return std::nullopt;
    }
    return rows;
}

const char* scopeName(FsrsFit::Scope scope) {
    switch (scope) {
    case FsrsFit::Scope::Defaults:
        return "too few to fit, the defaults kept";
    case FsrsFit::Scope::FirstStabilities:
        return "only the first stabilities w0-w3 fitted";
    case FsrsFit::Scope::All:
        return "all 21 weights fitted";
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // for the SQLite driver
    const QStringList args = app.arguments().mid(1);
    std::vector<FsrsFit::Item> items;
    if (args.size() == 2 && args[0] == QLatin1String("--history")) {
        QString error;
        const std::optional<QList<AnswerEntry>> entries = HistoryStore::readAllAnswers(args[1], &error);
        if (!entries) {
            fail(QStringLiteral("%1: %2").arg(args[1], error));
            return 2;
        }
        items = FsrsFit::itemsFromHistory(*entries, &ProverbCollection::secondsGivenOf);
    } else if (args.size() == 1 && !args[0].startsWith(QLatin1String("--"))) {
        const std::optional<std::vector<FsrsFit::ReviewRow>> rows = readLog(args[0]);
        if (!rows) return 2;
        items = FsrsFit::itemsFromReviews(*rows);
    } else {
        std::fprintf(stderr, "usage: hirari_review_fit FILE.csv | --history history.sqlite\n");
        return 2;
    }

    const Fsrs::Weights fitted = FsrsFit::fit(items);
    std::printf("%zu items: %s\n", items.size(), scopeName(FsrsFit::scopeFor(items.size())));
    std::printf("weights:");
    for (double w : fitted)
        std::printf(" %.4f", w);
    std::printf("\n");
    const Fsrs::Weights& defaults = Fsrs::DefaultWeights;
    std::printf("defaults: log loss %.4f, RMSE(bins) %.4f; fitted: log loss %.4f, RMSE(bins) %.4f\n",
                FsrsFit::logLoss(items, defaults), FsrsFit::rmseBins(items, defaults),
                FsrsFit::logLoss(items, fitted), FsrsFit::rmseBins(items, fitted));
    return 0;
}
