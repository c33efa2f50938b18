#include "collection/proverb_collection.h"

#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_catalogue.h"
#include "game/play_rules.h"
#include "history/history_store.h"
#include "platform/firefly_count.h"
#include "review/memory_model.h"
#include "text/kana.h"
#include "text/u16_text.h"

#include <QHash>
#include <algorithm>

namespace {

// A player's question is known to the history by its words alone.
QString playersKey(const QuestionKey& key) {
    return key.written + u'\n' + key.reading;
}

ProverbRow makeRow(int number, const QString& written, const QString& reading, const QString& meaning) {
    ProverbRow r;
    r.number = number;
    r.written = written;
    r.reading = reading;
    r.meaning = meaning;
    return r;
}

void addStats(ProverbRow& row, const QuestionStats& s) {
    row.timesRight = s.timesRight;
    row.timesWrong = s.timesWrong;
    row.lastAnsweredAtMs = s.lastAnsweredAtMs;
    row.knowledge = ProverbCollection::knowledgeOf(s);
}

} // namespace

bool ProverbRow::isBuiltin() const {
    return number >= 1 && number <= BuiltinProverbCount;
}

Knowledge ProverbCollection::knowledgeOf(const QuestionStats& s) {
    if (s.timesRight + s.timesWrong == 0) return Knowledge::Unanswered;
    if (s.lastResult == AnswerResult::Right)
        return s.timesRight >= 3 ? Knowledge::Known : Knowledge::Answered;
    if (s.lastResult == AnswerResult::Skipped)
        return s.timesRight > 0 ? Knowledge::Answered : Knowledge::Missed;
    return Knowledge::Missed;
}

QString ProverbCollection::foldKana(const QString& text) {
    return Kana::toHiragana(text);
}

namespace {
constexpr PlayRules Standard;
constexpr uint32_t factorOf(Pace pace) {
    return *PlayRules::letterTimeFactorOf(pace);
}
// The shortest time a slower pace gives a letter in the last stage is longer than the longest the
// pace before it gives: whatever the stage, a time given tells the pace it was given at.
constexpr uint32_t shortest = Standard.standardTimePerLetterAt(Standard.clearAt() - 1);
constexpr uint32_t longest =
    Standard.standardTimePerLetterAt(Standard.stageLength * (Standard.stageCount - 1));
static_assert(factorOf(Pace::Slow) * shortest > factorOf(Pace::Normal) * longest);
static_assert(factorOf(Pace::Slower) * shortest > factorOf(Pace::Slow) * longest);
} // namespace

double ProverbCollection::secondsGivenOf(const AnswerEntry& e) {
    const QuestionKey& q = e.question;
    const qsizetype letters = q.builtinNo >= 1 && q.builtinNo <= BuiltinProverbCount
                                  ? qsizetype(BuiltinProverbs[q.builtinNo - 1].reading.size())
                                  : q.reading.size();
    // Older entries did not keep it, and a question with no limit had none: the first stage's
    // time for each letter of the reading.
    if (e.secondsGiven <= 0) return double(letters) * (Standard.standardTimePerLetterAt(0) / 1000.0);
    // A slower pace gave a whole multiple of the standard time: the smallest that brings the time
    // within the most the standard pace gives in the entry's stage is the one it was given.
    const int stage = std::clamp(e.stage, 1, Standard.stageCount);
    const double most = double(std::min<qsizetype>(letters, FireflyCount)) *
                        (Standard.standardTimePerLetterAt((stage - 1) * Standard.stageLength) / 1000.0);
    for (Pace pace : {Pace::Normal, Pace::Slow, Pace::Slower}) {
        const double standard = e.secondsGiven / factorOf(pace);
        // Leeway for the rounding of seconds kept as a real number.
        if (standard <= most + 1e-6) return standard;
    }
    return most;
}

QList<ProverbRow> ProverbCollection::read(HistoryStore& history, qint64 gameId,
                                          const QuestionCatalogue& catalogue, qint64 nowMs,
                                          int utcOffsetSeconds, const Fsrs::Weights& weights) {
    QList<ProverbRow> rows;
    const qsizetype players = std::min(catalogue.TuikaJukugo.size(), catalogue.TuikaYomi.size());
    rows.reserve(BuiltinProverbCount + players);
    for (const BuiltinProverb& p : BuiltinProverbs) {
        rows.append(makeRow(p.number, toQString(p.written), toQString(p.reading), toQString(p.meaning)));
        rows.last().example = toQString(p.example);
    }
    QHash<QString, QList<qsizetype>> playersRows; // the same words may stand twice in the file
    for (qsizetype i = 0; i < players; ++i) {
        const int number = QuestionCatalogue::FirstTuikaNo + static_cast<int>(i);
        const QuestionKey key = catalogue.keyOf(number);
        rows.append(makeRow(number, key.written, key.reading, {}));
        playersRows[playersKey(key)].append(rows.size() - 1);
    }
    // The rows a history key stands for; a player's question no longer in the file has none.
    const auto rowsOf = [&](const QuestionKey& key) -> QList<qsizetype> {
        if (key.builtinNo > 0) {
            const int number = catalogue.numberOf(key);
            if (number == 0) return {};
            return {number - 1};
        }
        return playersRows.value(playersKey(key));
    };

    for (const QuestionStats& s : history.questionStats())
        for (qsizetype i : rowsOf(s.question))
            addStats(rows[i], s);
    // Derived here, in the same opening, so the window never reads the history twice over.
    for (const ProverbMemory& m : memoriesFromHistory(history.allAnswers(), secondsGivenOf, weights)) {
        const qint64 due = m.dueMs();
        for (qsizetype i : rowsOf(m.question)) {
            rows[i].dueMs = due;
            rows[i].dueNow = m.due(nowMs);
            rows[i].comesBack = comesBackText(due, nowMs, utcOffsetSeconds);
        }
    }
    if (gameId != 0) {
        for (const AnswerEntry& a : history.gameAnswers(gameId)) {
            for (qsizetype i : rowsOf(a.question)) {
                rows[i].inThisGame = true;
                if (isMiss(a.result)) rows[i].missedThisGame = true;
            }
        }
    }
    for (ProverbRow& r : rows)
        r.searchText = foldKana(r.written + u'\n' + r.reading);
    return rows;
}

bool ProverbCollection::accepts(const ProverbRow& row, CollectionFilter filter, bool missedOnly,
                                const QString& foldedSearch) {
    switch (filter) {
    case CollectionFilter::All:
        break;
    case CollectionFilter::Unanswered:
        if (row.answered()) return false;
        break;
    case CollectionFilter::MissedEver:
        if (row.timesWrong == 0) return false;
        break;
    case CollectionFilter::ThisGame:
        if (!row.inThisGame || (missedOnly && !row.missedThisGame)) return false;
        break;
    case CollectionFilter::DueNow:
        if (!row.dueNow) return false;
        break;
    }
    return foldedSearch.isEmpty() || row.searchText.contains(foldedSearch, Qt::CaseInsensitive);
}
