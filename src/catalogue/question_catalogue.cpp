#include "catalogue/question_catalogue.h"

#include "catalogue/tuika_loader.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "text/u16_text.h"

#include <algorithm>

void QuestionCatalogue::FillCatalogue() {
    // Entry 0 stands for "no question"; the player's questions are appended after the built-in ones.
    SpeakMoji.clear();
    SpeakMoji.resize(BuiltinSlots);
    for (const BuiltinProverb& p : BuiltinProverbs) {
        Q[p.number] = toQString(p.reading);
        Seikai[p.number] = toQString(p.written);
        if (!p.speech.empty()) SpeakMoji[p.number] = Cp932::encode(toQString(p.speech));
    }
}

void QuestionCatalogue::LoadTuikaMondai(const QString& path, const QString& templatePath, Dialogs& dialogs) {
    TuikaJukugos = 0;
    TuikaJukugo.clear();
    TuikaYomi.clear();
    SpeakMoji.resize(BuiltinSlots); // the built-in entries stay

    QByteArray bytes;
    switch (WholeFile::read(path, bytes, TextLines::MaxFileBytes)) {
    case WholeFile::ReadResult::Missing:
        return;
    case WholeFile::ReadResult::Unreadable:
        dialogs.message(QStringLiteral("ファイルを読み込めませんでした。"));
        return;
    case WholeFile::ReadResult::Read:
        break;
    }
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    QStringList lines = TextLines::split(decoded.text);

    // Writing the header back re-encodes the whole file in CP932, so it is done only when that keeps
    // every byte of the player's text: a file saved in another encoding is left untouched.
    QStringList tmpl;
    if (decoded.encoding == TextEncoding::Encoding::Cp932 && TextLines::read(templatePath, tmpl) &&
        Cp932::encode(decoded.text) == bytes && TuikaLoader::refreshHeader(lines, tmpl)) {
        // A failed write leaves the old file whole; the next start tries again.
        TextLines::write(path, lines);
    }

    TuikaLoader::Questions q = TuikaLoader::questions(lines);
    TuikaJukugos = static_cast<int32_t>(q.yomi.size());
    TuikaJukugo = std::move(q.jukugo);
    TuikaYomi = std::move(q.yomi);
    for (const QString& yomi : std::as_const(TuikaYomi))
        SpeakMoji.append(Cp932::encode(yomi));

    dialogs.message(QString::number(TuikaJukugos) + QStringLiteral("個の追加問題を読み込みました。"));
}

QString QuestionCatalogue::MondaiYomi(int32_t n) const {
    if (n >= 1 && n <= BuiltinProverbCount) return Q[n];
    const qsizetype k = n - FirstTuikaNo;
    return k >= 0 && k < TuikaYomi.size() ? TuikaYomi[k] : QString();
}

QString QuestionCatalogue::MondaiSeikai(int32_t n) const {
    if (n >= 1 && n <= BuiltinProverbCount) return Seikai[n];
    const qsizetype k = n - FirstTuikaNo;
    return k >= 0 && k < TuikaJukugo.size() ? TuikaJukugo[k] : QString();
}

QuestionKey QuestionCatalogue::keyOf(int32_t n) const {
    return n < FirstTuikaNo ? QuestionKey{n, {}, {}} : QuestionKey{0, MondaiSeikai(n), MondaiYomi(n)};
}

int32_t QuestionCatalogue::numberOf(const QuestionKey& key) const {
    if (key.builtinNo > 0) return key.builtinNo <= BuiltinProverbCount ? key.builtinNo : 0;
    for (qsizetype i = 0; i < std::min(TuikaJukugo.size(), TuikaYomi.size()); ++i) {
        if (TuikaJukugo[i] == key.written && TuikaYomi[i] == key.reading)
            return FirstTuikaNo + static_cast<int32_t>(i);
    }
    return 0;
}

int32_t QuestionCatalogue::numberOfReading(const QString& reading) const {
    const qsizetype j = TuikaYomi.indexOf(reading);
    return j >= 0 ? static_cast<int32_t>(j) + FirstTuikaNo : 0;
}

int32_t QuestionCatalogue::appendPlayersQuestion(const QString& written, const QString& reading) {
    ++TuikaJukugos;
    TuikaJukugo.append(written);
    TuikaYomi.append(reading);
    SpeakMoji.resize(BuiltinSlots + TuikaJukugos);
    SpeakMoji[BuiltinProverbCount + TuikaJukugos] = Cp932::encode(reading);
    return TuikaJukugos + BuiltinProverbCount;
}
