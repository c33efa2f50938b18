#pragma once
// Shared helpers of the saving and resuming tests: the two files of a saved game, a consistent
// record to start from, and playing through the real window.
#include "app/form1.h"
#include "fakes.h"
#include "platform/cp932.h"
#include "platform/shape_controls.h"
#include "save/data_rec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <functional>
#include <random>

namespace SaveHelpers {

inline QString recordPath(const FakeServices& fs) {
    return fs.folders.dataFolder() + QStringLiteral("/record1.dat");
}
inline QString iniPath(const FakeServices& fs) {
    return fs.folders.dataFolder() + QStringLiteral("/Settei.ini");
}
inline QString tuikaPath(const FakeServices& fs) {
    return fs.folders.dataFolder() + QStringLiteral("/NewTuikamondai.txt");
}

// Null when the file is missing or is no plain file.
inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// A settings file as the game writes it: CP932, CR LF, an empty line after each section.
inline QByteArray iniBytes(const QString& kaitoran, const QString& tuikaYomi = {},
                           const QString& tuikaSeikai = {}) {
    QString text;
    if (!tuikaYomi.isNull())
        text += QStringLiteral("[TuikaMondai]\r\nMondai=") + tuikaYomi + QStringLiteral("\r\nSeikai=") +
                tuikaSeikai + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("[KaitoranText]\r\nValue=") + kaitoran + QStringLiteral("\r\n\r\n");
    return Cp932::encode(text);
}

// The player's question file: a header of 14 lines, then written form and reading in turns.
inline QByteArray tuikaBytes(const QList<std::pair<QString, QString>>& questions) {
    QString text;
    for (int i = 0; i < 14; ++i)
        text += QStringLiteral("# header %1\r\n").arg(i);
    for (const auto& [jukugo, yomi] : questions)
        text += jukugo + QStringLiteral("\r\n") + yomi + QStringLiteral("\r\n");
    return Cp932::encode(text);
}

// A record of built-in question `mondaiNo` with `letters` fireflies, just posed: nothing in the
// row, answering, fireflies spread over the flight area.
inline TDataRec freshRecord(int mondaiNo, int letters) {
    TDataRec r;
    r.MondaiNo = mondaiNo;
    if (mondaiNo >= 1 && mondaiNo <= BuiltinProverbCount) {
        r.ShutudaiSumi[mondaiNo] = true;
        r.ShutudaiCount = 1;
    }
    r.ShutudaiMojiCount = static_cast<uint32_t>(letters);
    for (int i = 0; i < TForm1::HotaruCount; ++i) {
        r.HotaruX[i] = 10.0f + 15.0f * static_cast<float>(i);
        r.HotaruY[i] = 20.0f + 7.0f * static_cast<float>(i);
        r.HotaruNoOnKaitoran[i] = -1;
    }
    r.KaitoLimitTime = static_cast<uint32_t>(letters) * 5000;
    r.TimeCount = static_cast<int32_t>(r.KaitoLimitTime) - 400;
    r.Kaitochu = true;
    r.HighScore = 2000;
    r.IsSound = true;
    return r;
}

// Puts fireflies into the row in the given order, where the game would have set them.
inline void putInRow(TDataRec& r, const QList<int>& fireflies) {
    const float w = static_cast<float>(TForm1::ClientWidth) / 22.0f;
    for (int k = 0; k < fireflies.size(); ++k) {
        const int f = fireflies[k];
        r.HotaruNoOnKaitoran[k] = f;
        r.IsHotaruOnKaitoran[f] = true;
        r.HotaruOldPosX[f] = r.HotaruX[f];
        r.HotaruOldPosY[f] = r.HotaruY[f];
        r.HotaruX[f] = w * static_cast<float>(k) + 5;
        r.HotaruY[f] = 525 - 2 * w;
    }
}

// The letters the given fireflies carry for `yomi`.
inline QString rowText(const QString& yomi, const QList<int>& fireflies) {
    QString s;
    for (int f : fireflies)
        s += yomi[f];
    return s;
}

inline void saveFiles(const FakeServices& fs, const TDataRec& rec, const QByteArray& ini) {
    writeBytes(recordPath(fs), DataRecCodec::encode(rec));
    writeBytes(iniPath(fs), ini);
}

// Draws from a seeded engine once the script has run out.
inline void useRealRandom(FakeServices& fs, uint32_t seed) {
    fs.random.fallback = [engine = std::mt19937(seed)](int n) mutable {
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
    };
}

// Runs `press` (the question button, in the window or the play) so that question `n` of `total`
// comes (if it is not asked yet). The draw of the question is singled out by its range: finish
// events of stopped flights may draw first.
inline void poseQuestion(FakeServices& fs, int total, int n, const std::function<void()>& press) {
    std::function<int(int)> plain = fs.random.fallback;
    bool drawn = false;
    fs.random.fallback = [&](int k) {
        if (k == total && !drawn) {
            drawn = true;
            return n - 1;
        }
        return plain(k);
    };
    press();
    fs.random.fallback = plain;
}

inline void pose(FakeServices& fs, TForm1& form, int n) {
    poseQuestion(fs, BuiltinProverbCount + form.Catalogue.TuikaJukugos, n, [&] { form.BtnShutudaiClick(); });
}

// Presses the firefly at a point inside the click zone, so that the press counts in stage 3 too.
inline void click(TForm1& form, int firefly) {
    const Control* zone = form.RectClickZone;
    const Control* h = form.Hotarus[firefly].RectHotaru;
    form.HotaruMouseDown(form.Hotarus[firefly].RectHotaru, Qt::LeftButton, Qt::NoModifier,
                         zone->positionX() + zone->width() / 2 - h->positionX(),
                         zone->positionY() + zone->height() / 2 - h->positionY());
}

// The first tick at the end of the title period, where the offer is made.
inline void endTitle(FakeServices& fs, TForm1& form) {
    fs.clock.now += 7000;
    form.Timer1Timer();
}

} // namespace SaveHelpers
