#include "catalogue/tuika_loader.h"

#include "app/form1.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/text_lines.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype HeaderLines = 14;
constexpr qsizetype RefreshedLines[] = {9, 10}; // lines 10 and 11, from 0

bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

bool readBytes(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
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

TuikaLoader::Questions TuikaLoader::questions(const QStringList& player) {
    Questions q;
    if (player.size() < HeaderLines + 2) return q;
    QStringList kept;
    for (qsizetype i = HeaderLines; i < player.size(); ++i) {
        QString line = trimmed(player[i]);
        if (!line.isEmpty()) kept.append(std::move(line));
    }
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) {
        if (kept[i + 1].size() > MaxYomiLength) continue;
        q.jukugo.append(kept[i]);
        q.yomi.append(kept[i + 1]);
    }
    return q;
}

void TForm1::LoadTuikaMondai() {
    TuikaJukugos = 0;
    TuikaJukugo.clear();
    TuikaYomi.clear();
    TuikaShutudaiSumi.clear();
    TuikaShutudaiCount = 0;
    SpeakMoji.resize(171); // the built-in entries stay

    const QString path = DataFolda + QStringLiteral("/NewTuikamondai.txt");
    if (!QFileInfo::exists(path)) return;

    QByteArray bytes;
    if (!readBytes(path, bytes)) {
        services.dialogs.message(QStringLiteral("ファイルを読み込めませんでした。"));
        return;
    }
    const QString text = Cp932::decode(bytes);
    QStringList lines = TextLines::split(text);

    // Writing the header back re-encodes the whole file, so it is done only when that keeps every
    // byte of the player's text: a file saved in another encoding is left untouched.
    QStringList tmpl;
    if (TextLines::read(Folda + QStringLiteral("Data/tuikamondai.txt"), tmpl) &&
        Cp932::encode(text) == bytes && TuikaLoader::refreshHeader(lines, tmpl)) {
        // A failed write leaves the old file whole; the next start tries again.
        TextLines::write(path, lines);
    }

    TuikaLoader::Questions q = TuikaLoader::questions(lines);
    TuikaJukugos = static_cast<int32_t>(q.yomi.size());
    TuikaJukugo = std::move(q.jukugo);
    TuikaYomi = std::move(q.yomi);
    TuikaShutudaiSumi.fill(false, TuikaJukugos);
    for (const QString& yomi : std::as_const(TuikaYomi))
        SpeakMoji.append(Cp932::encode(yomi));

    services.dialogs.message(QString::number(TuikaJukugos) +
                             QStringLiteral("個の追加問題を読み込みました。"));
}
