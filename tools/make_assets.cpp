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
#include <functional>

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
    // beside each is for looking at. Each is drawn twice: "name" for ordinary screens and
    // "name@2x" for screens of twice the density.
    auto embedded = [&](const std::function<QImage(int)>& draw, const char* name, QImage::Format format) {
        for (const int scale : {1, 2}) {
            const QString base = pic + name + (scale == 2 ? "@2x" : "");
            const QImage converted = draw(scale).convertToFormat(format);
            picture(converted, base + ".png");
            check(writeFile(base + ".px", EmbeddedPicture::encode(converted)), base + ".px");
        }
    };
    const auto opaque = QImage::Format_RGB32, clear = QImage::Format_ARGB32_Premultiplied;
    auto button = [](const char* text, ButtonHue hue) {
        return [text, hue](int scale) { return buttonFace(QString::fromUtf8(text), hue, scale); };
    };
    embedded([](int s) { return riverside(Mood::Dusk, s); }, "background", opaque);
    embedded(fireflyBody, "firefly_body", clear);
    embedded(fireflyLight, "firefly_light", clear);
    embedded(titleLettering, "title", clear);
    embedded(creditLine, "credit", clear);
    embedded(button("出題", ButtonHue::Green), "btn_shutudai", clear);
    embedded(button("ヒント", ButtonHue::Amber), "btn_hint", clear);
    embedded(button("戻す", ButtonHue::Blue), "btn_undo", clear);
    embedded(button("問題追加", ButtonHue::Violet), "btn_tuikamondai", clear);
    embedded(button("図鑑", ButtonHue::Teal), "btn_zukan", clear);
    embedded([](int s) { return slimButtonFace(QStringLiteral("せってい"), ButtonHue::Slate, s); }, "btn_settei",
             clear);
    // For the desktop's menus, and as plain pixels for the windows to wear.
    const QImage icon = appIcon().convertToFormat(QImage::Format_ARGB32);
    picture(icon, pic + "icon.png");
    check(writeFile(pic + "icon.px", EmbeddedPicture::encode(icon)), pic + "icon.px");

    // Beside the program, in Data/: the stage backgrounds and the event banners, each with its
    // "name@2x" form beside it.
    auto dataPicture = [&](const std::function<QImage(int)>& draw, const QString& file) {
        const qsizetype dot = file.lastIndexOf(u'.');
        picture(draw(1), data + file);
        picture(draw(2), data + file.left(dot) + "@2x" + file.mid(dot));
    };
    dataPicture([](int s) { return riverside(Mood::Dusk, s); }, "Haikei0.jpg");
    dataPicture([](int s) { return riverside(Mood::Evening, s); }, "Haikei1.jpg");
    dataPicture([](int s) { return riverside(Mood::Night, s); }, "Haikei2.jpg");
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
        dataPicture([&b](int s) { return banner(QString::fromUtf8(b.text), b.style, s); }, b.file);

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
