#include "learning/question_furigana.h"

#include "catalogue/builtin_proverbs.h"
#include "platform/reading_converter.h"
#include "text/furigana.h"
#include "text/u16_text.h"

QString QuestionFurigana::of(int number, const QString& written, const QString& reading) {
    if (number >= 1 && number <= BuiltinProverbCount) return toQString(BuiltinProverbs[size_t(number - 1)].furigana);
    const QString key = written + u'\n' + reading;
    const auto kept = m_players.constFind(key);
    if (kept != m_players.cend()) return *kept;
    QString annotated;
    if (const std::optional<QList<ReadingConverter::Word>> words = m_reading.words(written)) {
        QList<Furigana::Run> runs;
        for (const ReadingConverter::Word& w : *words)
            runs.append({w.written, w.reading});
        annotated = Furigana::annotate(Furigana::fromWords(runs, reading));
    }
    m_players.insert(key, annotated);
    return annotated;
}
