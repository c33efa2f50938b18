// Writes every picture, sound and the question template the game ships with.
// Usage: make_assets OUTPUT_DIR  (writes OUTPUT_DIR/pictures/* and OUTPUT_DIR/Data/*)
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

QImage canvas(int w, int h, QColor fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

QImage textPicture(int w, int h, const QString& text, QColor colour) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("Noto Sans CJK JP");
    f.setBold(true);
    f.setPixelSize(h * 6 / 10);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

bool writeWav(const QString& path, double seconds, double freq) {
    const int rate = 44100;
    const int n = int(seconds * rate);
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double env = std::min(1.0, std::min(t / 0.005, (seconds - t) / 0.02));
        samples[i] = int16_t(std::lround(std::sin(2 * M_PI * freq * t) * env * 0.5 * 32767));
    }
    QByteArray b;
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) b.append(char((v >> (8 * k)) & 0xff)); };
    auto u16 = [&](uint16_t v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
    b.append("RIFF");
    u32(36 + n * 2);
    b.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    b.append("data");
    u32(n * 2);
    b.append(reinterpret_cast<const char*>(samples.data()), n * 2);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath("pictures");
    out.mkpath("Data");
    const QString pic = out.filePath("pictures/");
    const QString data = out.filePath("Data/");
    bool ok = true;

    QImage bg = canvas(640, 480, QColor(20, 24, 60));
    ok &= bg.save(pic + "background.png");
    QImage body = canvas(50, 50);
    {
        QPainter p(&body);
        p.setBrush(QColor(40, 30, 20));
        p.drawEllipse(15, 10, 20, 35);
        p.setBrush(QColor(230, 80, 40));
        p.drawEllipse(18, 5, 14, 12);
    }
    ok &= body.save(pic + "firefly_body.png");
    QImage light = canvas(50, 50);
    {
        QPainter p(&light);
        QRadialGradient g(25, 25, 25);
        g.setColorAt(0, QColor(230, 255, 120, 240));
        g.setColorAt(1, QColor(150, 255, 60, 0));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(0, 0, 50, 50);
    }
    ok &= light.save(pic + "firefly_light.png");
    ok &= textPicture(650, 126, "ひらり文字玉2", QColor(255, 200, 60)).save(pic + "title.png");
    ok &= textPicture(294, 43, "夜長ラボ", QColor(220, 220, 220)).save(pic + "credit.png");
    ok &= textPicture(119, 53, "出題", Qt::white).save(pic + "btn_shutudai.png");
    ok &= textPicture(119, 53, "ヒント", Qt::white).save(pic + "btn_hint.png");
    ok &= textPicture(119, 53, "戻す", Qt::white).save(pic + "btn_undo.png");
    ok &= textPicture(119, 53, "問題追加", Qt::white).save(pic + "btn_tuikamondai.png");

    for (int i = 0; i < 3; ++i) ok &= canvas(640, 480, QColor(20 + 10 * i, 24, 60 - 10 * i)).save(data + QString("Haikei%1.jpg").arg(i));
    const std::pair<const char*, const char*> banners[] = {
        {"seikai.png", "正解！"}, {"renzokuseikai.png", "連続正解！"}, {"fuseikai.png", "不正解…"},
        {"10toppa.png", "10問突破！"}, {"20toppa.png", "20問突破！"}, {"GameClear.png", "GAME CLEAR"},
        {"newrecord.png", "新記録！"}, {"GameOver.png", "GAME OVER"}, {"Bonus.png", "ボーナス問題！"}};
    for (auto [name, text] : banners) ok &= textPicture(665, 153, QString::fromUtf8(text), QColor(255, 210, 60)).save(data + name);
    const std::pair<const char*, double> sounds[] = {{"click.wav", 0.05}, {"seikai.wav", 0.5}, {"renzokuseikai.wav", 0.8},
        {"stageclear.wav", 1.5}, {"gameclear.wav", 2.5}, {"fuseikai.wav", 0.6}, {"gameover.wav", 1.5}, {"bonus.wav", 0.8}};
    double f = 440;
    for (auto [name, secs] : sounds) { ok &= writeWav(data + name, secs, f); f *= 1.2; }

    QFile t(data + "tuikamondai.txt");
    ok &= t.open(QIODevice::WriteOnly);
    QByteArray tpl;
    for (int i = 1; i <= 14; ++i) tpl += "#\r\n";
    t.write(tpl);
    return ok ? 0 : 1;
}
