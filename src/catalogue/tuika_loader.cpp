#include "catalogue/tuika_loader.h"

namespace {

constexpr qsizetype RefreshedLines[] = {9, 10}; // lines 10 and 11, from 0

bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

} // namespace

QString TuikaLoader::trimmed(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

bool TuikaLoader::refreshHeader(QStringList& player, const QStringList& tmpl) {
    if (player.size() < 11 || tmpl.size() < 11) return false;
    bool changed = false;
    for (qsizetype i : RefreshedLines) {
        if (player[i] != tmpl[i]) {
            player[i] = tmpl[i];
            changed = true;
        }
    }
    return changed;
}

QList<TuikaLoader::QuestionLine> TuikaLoader::questionLines(const QStringList& player) {
    QList<QuestionLine> kept;
    if (player.size() < HeaderLines + 2) return kept;
    for (qsizetype i = HeaderLines; i < player.size(); ++i) {
        QString line = trimmed(player[i]);
        // A NUL is no letter to pose: the line's text ends there. Trimmed first, the line keeps at
        // least one letter, so it still takes its place and the pairs below keep their partners.
        if (const qsizetype nul = line.indexOf(QChar(u'\0')); nul > 0) line = trimmed(line.left(nul));
        if (!line.isEmpty()) kept.append({i + 1, std::move(line)});
    }
    return kept;
}

TuikaLoader::Questions TuikaLoader::questions(const QStringList& player) {
    Questions q;
    const QList<QuestionLine> kept = questionLines(player);
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) {
        if (kept[i + 1].text.size() > MaxYomiLength) continue;
        q.jukugo.append(kept[i].text);
        q.yomi.append(kept[i + 1].text);
    }
    return q;
}
