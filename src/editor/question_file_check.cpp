#include "editor/question_file_check.h"

#include "catalogue/builtin_proverbs.h"
#include "catalogue/tuika_loader.h"
#include "text/kana.h"

#include <QSet>

namespace {

// The box stays readable; the rest are counted.
constexpr qsizetype MostNamed = 8;
constexpr qsizetype LongestQuoted = 12;

// The game's own sayings, by written form and by reading. The same saying is often written
// another way (如し for ごとし), so its reading finds it too.
struct Builtins {
    QSet<QString> written;
    QSet<QString> readings;
};

const Builtins& builtins() {
    static const Builtins b = [] {
        Builtins all;
        for (const BuiltinProverb& p : BuiltinProverbs) {
            all.written.insert(QString::fromStdU16String(std::u16string(p.written)));
            all.readings.insert(QString::fromStdU16String(std::u16string(p.reading)));
        }
        return all;
    }();
    return b;
}

QString quoted(const QString& text) {
    return text.size() > LongestQuoted ? text.left(LongestQuoted) + u'…' : text;
}

QString describe(const QuestionFileCheck::Problem& p) {
    using Kind = QuestionFileCheck::Problem::Kind;
    const QString at = QString::number(p.line) + QStringLiteral("行目：");
    switch (p.kind) {
    case Kind::HeaderLine:
        return at + QStringLiteral("説明の行が、問題の中に入っています。");
    case Kind::NotKana:
        return at + QStringLiteral("読みに「") + p.detail +
               QStringLiteral("」があります。読みはひらがなで書いてください。");
    case Kind::TooLong:
        return at +
               QStringLiteral("読みが%1文字より長いので、出題されません。").arg(TuikaLoader::MaxYomiLength);
    case Kind::NoReading:
        return at + QStringLiteral("「") + quoted(p.detail) +
               QStringLiteral("」の下に、読みの行がありません。");
    case Kind::Builtin:
        return at + QStringLiteral("「") + quoted(p.detail) + QStringLiteral("」は、もとから入っています。");
    }
    return at;
}

} // namespace

bool QuestionFileCheck::isReadingLetter(QChar c) {
    if (Kana::isKana(c) || c.isSpace() || c.isPunct()) return true;
    if (c.isLetter()) return c.script() == QChar::Script_Latin;
    // ASCII and full-width digits, not a kanji numeral.
    return c.isDigit() && c.script() == QChar::Script_Common;
}

QList<QuestionFileCheck::Problem> QuestionFileCheck::problems(const QStringList& lines,
                                                              const QStringList& tmpl) {
    QSet<QString> headerLines;
    for (qsizetype i = 0; i < tmpl.size() && i < TuikaLoader::HeaderLines; ++i) {
        const QString line = TuikaLoader::trimmed(tmpl[i]);
        if (!line.isEmpty()) headerLines.insert(line);
    }

    QList<Problem> found;
    const QList<TuikaLoader::QuestionLine> kept = TuikaLoader::questionLines(lines);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const TuikaLoader::QuestionLine& line = kept[i];
        if (headerLines.contains(line.text)) {
            found.append({line.number, Problem::Kind::HeaderLine, {}});
            continue;
        }
        const bool isReading = i % 2 == 1;
        if (!isReading) {
            if (i + 1 == kept.size()) {
                found.append({line.number, Problem::Kind::NoReading, line.text});
                continue;
            }
            // A reading too long is never posed, so it cannot come twice either.
            const QString& reading = kept[i + 1].text;
            if (reading.size() <= TuikaLoader::MaxYomiLength &&
                (builtins().written.contains(line.text) || builtins().readings.contains(reading)))
                found.append({line.number, Problem::Kind::Builtin, line.text});
            continue;
        }
        if (line.text.size() > TuikaLoader::MaxYomiLength) {
            found.append({line.number, Problem::Kind::TooLong, {}});
            continue;
        }
        for (qsizetype at = 0; at < line.text.size(); ++at) {
            const QChar c = line.text[at];
            if (isReadingLetter(c)) continue;
            // A letter beyond the first plane (a rare kanji) is shown whole.
            const qsizetype size = c.isHighSurrogate() && at + 1 < line.text.size() ? 2 : 1;
            found.append({line.number, Problem::Kind::NotKana, line.text.mid(at, size)});
            break;
        }
    }
    return found;
}

QString QuestionFileCheck::message(const QList<Problem>& found) {
    QStringList text{QStringLiteral("このまま保存すると、思ったとおりに出題されない問題があります。"),
                     QString()};
    for (qsizetype i = 0; i < found.size() && i < MostNamed; ++i)
        text.append(describe(found[i]));
    if (found.size() > MostNamed)
        text.append(QStringLiteral("ほかにも%1か所あります。").arg(found.size() - MostNamed));
    return text.join(u'\n');
}
