// Writes every picture, sound and the question template the game ships with.
// Usage: make_assets OUTPUT_DIR  (writes OUTPUT_DIR/pictures/* and OUTPUT_DIR/Data/*)
// Everything is drawn from fixed seeds, so two runs give the same bytes.
#include "art.h"
#include "platform/cp932.h"
#include "platform/embedded_picture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool savePicture(const QImage& img, const QString& path) {
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    return img.save(path, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("pictures")) || !out.mkpath(QStringLiteral("Data"))) return 1;
    const QString pic = out.filePath(QStringLiteral("pictures/"));
    const QString data = out.filePath(QStringLiteral("Data/"));
    bool ok = true;
    auto check = [&ok](bool written, const QString& path) {
        if (!written) std::fprintf(stderr, "make_assets: could not write %s\n", qPrintable(path));
        ok &= written;
    };
    auto picture = [&](const QImage& img, const QString& path) { check(savePicture(img, path), path); };

    // Embedded in the program as plain pixels, in the format the window draws them in; the PNG
    // beside each is for looking at.
    auto embedded = [&](const QImage& img, const char* name, QImage::Format format) {
        const QImage converted = img.convertToFormat(format);
        picture(converted, pic + name + ".png");
        check(writeFile(pic + name + ".px", EmbeddedPicture::encode(converted)), pic + name + ".px");
    };
    const auto opaque = QImage::Format_RGB32, clear = QImage::Format_ARGB32_Premultiplied;
    embedded(riverside(Mood::Dusk), "background", opaque);
    embedded(fireflyBody(), "firefly_body", clear);
    embedded(fireflyLight(), "firefly_light", clear);
    embedded(titleLettering(), "title", clear);
    embedded(creditLine(), "credit", clear);
    embedded(buttonFace(QStringLiteral("出題"), ButtonHue::Green), "btn_shutudai", clear);
    embedded(buttonFace(QStringLiteral("ヒント"), ButtonHue::Amber), "btn_hint", clear);
    embedded(buttonFace(QStringLiteral("戻す"), ButtonHue::Blue), "btn_undo", clear);
    embedded(buttonFace(QStringLiteral("問題追加"), ButtonHue::Violet), "btn_tuikamondai", clear);
    embedded(buttonFace(QStringLiteral("図鑑"), ButtonHue::Teal), "btn_zukan", clear);
    // For the desktop's menus.
    picture(appIcon(), pic + "icon.png");

    // Beside the program, in Data/: the stage backgrounds and the event banners.
    picture(riverside(Mood::Dusk), data + "Haikei0.jpg");
    picture(riverside(Mood::Evening), data + "Haikei1.jpg");
    picture(riverside(Mood::Night), data + "Haikei2.jpg");
    const struct {
        const char* file;
        const char* text;
        BannerStyle style;
    } banners[] = {
        {"seikai.png", "正解！", BannerStyle::Gold},
        {"renzokuseikai.png", "連続正解！", BannerStyle::Streak},
        {"fuseikai.png", "不正解…", BannerStyle::Wrong},
        {"10toppa.png", "10問突破！", BannerStyle::Clear},
        {"20toppa.png", "20問突破！", BannerStyle::Clear},
        {"GameClear.png", "GAME CLEAR", BannerStyle::Clear},
        {"newrecord.png", "新記録！", BannerStyle::Record},
        {"GameOver.png", "GAME OVER", BannerStyle::Over},
        {"Bonus.png", "ボーナス問題！", BannerStyle::Bonus},
    };
    for (const auto& b : banners)
        picture(banner(QString::fromUtf8(b.text), b.style), data + b.file);

    const struct {
        const char* file;
        Effect effect;
    } sounds[] = {
        {"click.wav", Effect::Click},
        {"seikai.wav", Effect::Seikai},
        {"renzokuseikai.wav", Effect::RenzokuSeikai},
        {"stageclear.wav", Effect::StageClear},
        {"gameclear.wav", Effect::GameClear},
        {"fuseikai.wav", Effect::Fuseikai},
        {"gameover.wav", Effect::GameOver},
        {"bonus.wav", Effect::Bonus},
    };
    for (const auto& s : sounds)
        check(writeFile(data + s.file, wavFile(synthesise(s.effect))), data + s.file);

    // The question file is CP932 text with CR LF after every line, as the game reads and writes it.
    QByteArray text;
    for (const QString& line : questionTemplateLines())
        text += Cp932::encode(line) + "\r\n";
    check(writeFile(data + "tuikamondai.txt", text), data + "tuikamondai.txt");
    return ok ? 0 : 1;
}
