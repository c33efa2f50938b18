// Start-up loading of the player's questions into the main window.
#include "app/form1.h"
#include "catalogue/tuika_loader.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

void TForm1::LoadTuikaMondai() {
    TuikaJukugos = 0;
    TuikaJukugo.clear();
    TuikaYomi.clear();
    Game.TuikaShutudaiSumi.clear();
    Game.TuikaShutudaiCount = 0;
    SpeakMoji.resize(BuiltinSlots); // the built-in entries stay

    const QString path = DataFolda + QStringLiteral("/NewTuikamondai.txt");
    QByteArray bytes;
    switch (WholeFile::read(path, bytes, TextLines::MaxFileBytes)) {
    case WholeFile::ReadResult::Missing: return;
    case WholeFile::ReadResult::Unreadable:
        services.dialogs.message(QStringLiteral("ファイルを読み込めませんでした。"));
        return;
    case WholeFile::ReadResult::Read: break;
    }
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    QStringList lines = TextLines::split(decoded.text);

    // Writing the header back re-encodes the whole file in CP932, so it is done only when that keeps
    // every byte of the player's text: a file saved in another encoding is left untouched.
    QStringList tmpl;
    if (decoded.encoding == TextEncoding::Encoding::Cp932 &&
        TextLines::read(Folda + QStringLiteral("Data/tuikamondai.txt"), tmpl) &&
        Cp932::encode(decoded.text) == bytes && TuikaLoader::refreshHeader(lines, tmpl)) {
        // A failed write leaves the old file whole; the next start tries again.
        TextLines::write(path, lines);
    }

    TuikaLoader::Questions q = TuikaLoader::questions(lines);
    TuikaJukugos = static_cast<int32_t>(q.yomi.size());
    TuikaJukugo = std::move(q.jukugo);
    TuikaYomi = std::move(q.yomi);
    Game.TuikaShutudaiSumi.fill(false, TuikaJukugos);
    for (const QString& yomi : std::as_const(TuikaYomi))
        SpeakMoji.append(Cp932::encode(yomi));

    services.dialogs.message(QString::number(TuikaJukugos) +
                             QStringLiteral("個の追加問題を読み込みました。"));
}
