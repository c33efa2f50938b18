// The generated assets: names, formats and sizes the game relies on, sound levels that never clip or
// click, the question template's encoding and layout, and that the generator repeats itself exactly.
#include "platform/cp932.h"
#include "platform/embedded_picture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The build directory arrives as a string literal macro, so it joins the suffix at compile time.
// The trailing slash matters: callers append a bare file name, and the exact-case test picks out
// the Data pictures by this prefix.
const QString DataDir = QStringLiteral(HIRARI_BUILD_DIR "/Data/");
const QString PictureDir = QStringLiteral(HIRARI_BUILD_DIR "/pictures/");

// A file that cannot be opened gives the same empty array as an empty file, so callers must check
// that something came back before they trust a comparison or a loop over it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One expected picture. The format is spelled as QImageReader reports it, hence "jpeg" for files
// that end in .jpg, and the size is in pixels.
struct PictureCase {
    QString path;
    const char* format;
    int width, height;
    // True demands an alpha channel and a fully clear top-left pixel; false demands no alpha
    // channel and a mean brightness strictly between 12 and 100.
    bool transparent;
};

// Builds the table in two passes: 12 window pictures and 12 Data pictures by hand, then a
// double-size copy of each except the icon, which makes 24 + 23 = 47 cases. A picture added above
// the second pass gets its dense twin automatically.
std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases = {
        {PictureDir + "background.png", "png", 640, 480, false},
        {PictureDir + "firefly_body.png", "png", 50, 50, true},
        {PictureDir + "firefly_light.png", "png", 50, 50, true},
        {PictureDir + "title.png", "png", 650, 126, true},
        {PictureDir + "credit.png", "png", 294, 43, true},
        {PictureDir + "btn_shutudai.png", "png", 119, 53, true},
        {PictureDir + "btn_hint.png", "png", 119, 53, true},
        {PictureDir + "btn_undo.png", "png", 119, 53, true},
        {PictureDir + "btn_tuikamondai.png", "png", 119, 53, true},
        {PictureDir + "btn_zukan.png", "png", 119, 53, true},
        {PictureDir + "btn_settei.png", "png", 144, 30, true},
        {PictureDir + "icon.png", "png", 256, 256, true},
    };
    for (const char* name : {"Haikei0.jpg", "Haikei1.jpg", "Haikei2.jpg"})
        cases.push_back({DataDir + name, "jpeg", 640, 480, false});
    for (const char* name : {"seikai.png", "renzokuseikai.png", "fuseikai.png", "10toppa.png", "20toppa.png",
                             "GameClear.png", "newrecord.png", "GameOver.png", "Bonus.png"})
        cases.push_back({DataDir + name, "png", 665, 153, true});
    // Every picture of the window also at twice the size, for dense screens; the icon is the
    // desktop's.
    const size_t ordinary = cases.size();
    // The bound was taken before the loop because push_back grows the vector; testing cases.size()
    // here would go on doubling the doubles without end.
    for (size_t i = 0; i < ordinary; ++i) {
        // A copy, not a reference: it is altered below, and push_back may move the elements.
        PictureCase c = cases[i];
        if (c.path.endsWith(QLatin1String("icon.png"))) continue;
        c.path.insert(c.path.lastIndexOf(u'.'), QLatin1String("@2x"));
        c.width *= 2;
        c.height *= 2;
        cases.push_back(c);
    }
    return cases;
}

// Used for the check of names only. The sound test has its own table with a length limit for each
// file, so a new sound has to be entered in both.
const QStringList SoundNames = {"click.wav",     "seikai.wav",   "renzokuseikai.wav", "stageclear.wav",
                                "gameclear.wav", "fuseikai.wav", "gameover.wav",      "bonus.wav"};

} // namespace

TEST(Assets, EveryPictureHasItsFormatSizeAndTransparency) {
    for (const PictureCase& c : pictureCases()) {
        SCOPED_TRACE(c.path.toStdString());
        QImageReader reader(c.path);
        // The format of the content, not of the name: a PNG saved as .jpg would pass a name check.
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage img = reader.read();
        // Ends the whole test, not just this picture, since the pixel loops and the mean below
        // need a real image.
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(img.size(), QSize(c.width, c.height));
        // ARGB32 stores each pixel as one QRgb, which the cast of the scan line relies on, and it
        // does not multiply colour by alpha, so qGray sees the plain colour.
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        int maxAlpha = 0;
        double luminance = 0;
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                maxAlpha = std::max(maxAlpha, qAlpha(line[x]));
                luminance += qGray(line[x]);
            }
        }
        luminance /= double(argb.width()) * argb.height();
        // This is the maximum over the picture, so a single nearly opaque pixel satisfies it; it
        // catches a picture left wholly transparent or faint.
        EXPECT_GE(maxAlpha, 240) << "nothing solid was drawn";
        if (c.transparent) {
            EXPECT_TRUE(img.hasAlphaChannel());
            EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0) << "the corner should be see-through";
        } else {
            EXPECT_FALSE(img.hasAlphaChannel());
            // Dark enough for pink letters and pale labels, but not a black screen.
            EXPECT_GT(luminance, 12);
            EXPECT_LT(luminance, 100);
        }
    }
}

// Samples two points of the 50 by 50 picture: (25, 25) is its middle and (25, 1) lies just inside
// the top edge.
TEST(Assets, FireflyLightIsBrightYellowGreenButNotWhiteAtItsCentre) {
    const QImage light =
        EmbeddedPicture::load(QStringLiteral("firefly_light")).convertToFormat(QImage::Format_ARGB32);
    // fromRgba keeps the alpha. A QColor built straight from the pixel value would count as
    // opaque, and the next check would then pass for any pixel.
    const QColor centre = QColor::fromRgba(light.pixel(25, 25));
    EXPECT_GE(centre.alpha(), 240);
    EXPECT_GT(centre.green(), 220);
    // With green at 255, blue may be at most 194; pure white, 255 against 255 + 60, fails.
    EXPECT_GT(centre.green(), centre.blue() + 60) << "a white centre would swallow the letter";
    EXPECT_LT(qAlpha(light.pixel(25, 1)), 40) << "the glow fades out towards the rim";
}

// Checks the embedded set in both directions, names first and then pixels, so a picture that is
// missing, left over or out of date in the resources shows up.
TEST(Assets, EmbeddedPicturesAreExactlyTheDrawnOnes) {
    QStringList names = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    // Both lists are sorted the same way before they are compared, since the equality below also
    // depends on order.
    names.sort();
    QStringList expected;
    for (const char* name : {"background", "btn_hint", "btn_settei", "btn_shutudai", "btn_tuikamondai", "btn_undo", "btn_zukan", "credit",
                             "firefly_body", "firefly_light", "title"})
        expected << QLatin1String(name) + ".px" << QLatin1String(name) + "@2x.px";
    expected << QStringLiteral("icon.px"); // the desktop's icon, one size only
    expected.sort();
    ASSERT_EQ(names, expected);
    // Taken by value because the name is shortened in place.
    for (QString name : names) {
        name.chop(3);
        SCOPED_TRACE(name.toStdString());
        const QImage embedded = EmbeddedPicture::load(name);
        ASSERT_FALSE(embedded.isNull());
        // Both sides are brought to one pixel format so that only a difference in the picture
        // counts, not one in how it is stored.
        EXPECT_EQ(embedded.convertToFormat(QImage::Format_ARGB32),
                  QImage(PictureDir + name + ".png").convertToFormat(QImage::Format_ARGB32));
    }
}

// Compares names as the directory lists them instead of opening the files, because on a file
// system that ignores case a wrongly spelled name would open just as well.
TEST(Assets, DataFilesCarryTheirNamesInExactCase) {
    QStringList expected = SoundNames;
    expected << "tuikamondai.txt";
    // Leaves out the window pictures, which live elsewhere. With the eight sounds, the question
    // template and 24 pictures, 33 names are expected.
    for (const PictureCase& c : pictureCases())
        if (c.path.startsWith(DataDir)) expected << QFileInfo(c.path).fileName();
    const QStringList present = QDir(DataDir).entryList(QDir::Files);
    // Finding the exact name is not enough: a second copy that differs in case could lie beside
    // it, which the double loop below looks for. Files with unrelated names are let through.
    for (const QString& name : expected)
        EXPECT_TRUE(present.contains(name)) << name.toStdString();
    // The game opens "Bonus.png" but "bonus.wav": a file whose name differs only in case is wrong.
    for (const QString& file : present)
        for (const QString& name : expected)
            EXPECT_FALSE(file != name && file.compare(name, Qt::CaseInsensitive) == 0) << file.toStdString();
}

namespace {

// What parseWav found. The numbers stay zero until a format chunk has been read.
struct Wav {
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    // Tells a file without a data chunk from one whose data chunk is empty; samples is empty in
    // both.
    bool hasData = false;
};

// Reads up to four bytes, lowest first: 44 AC 00 00 gives 0xAC44, which is 44100. The cast to
// uint8_t keeps a byte such as AC from being sign-extended over the higher bits. The caller must
// make sure that the bytes exist.
uint32_t le(const QByteArray& b, qsizetype at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v |= uint32_t(uint8_t(b[at + k])) << (8 * k);
    return v;
}

// Walks the RIFF chunks rather than assuming a 44-byte header.
Wav parseWav(const QByteArray& b) {
    Wav w;
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return w;
    // Past "RIFF", the overall length and "WAVE". The overall length is not looked at; the real
    // size of the array bounds the walk.
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = le(b, at + 4, 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than are left ends the walk. Whatever was read before it
        // is kept, so a cut-off data chunk leaves hasData false.
        if (body + size > b.size()) break;
        // A longer format chunk is accepted too, as its first 16 bytes have the same layout. The
        // byte rate at offset 8 is skipped.
        if (id == "fmt " && size >= 16) {
            w.format = uint16_t(le(b, body, 2));
            w.channels = uint16_t(le(b, body + 2, 2));
            w.rate = le(b, body + 4, 4);
            w.blockAlign = uint16_t(le(b, body + 12, 2));
            w.bits = uint16_t(le(b, body + 14, 2));
        } else if (id == "data") {
            w.hasData = true;
            // Takes whole 16-bit samples only; an odd last byte is ignored. The cast restores the
            // sign, so FF FF becomes -1.
            for (qsizetype i = 0; i + 1 < size; i += 2)
                w.samples.push_back(int16_t(le(b, body + i, 2)));
        }
        // RIFF chunks start at even offsets, and the pad byte is not part of the size: a body at
        // 20 with 5 bytes puts the next header at 26, not 25.
        at = body + size + (size & 1);
    }
    return w;
}

} // namespace

TEST(Assets, SoundsArePcmMonoWithinTheirLengthsAndNeverClipOrClick) {
    const struct {
        const char* name;
        double maxSeconds;
    } cases[] = {{"click.wav", 0.08},     {"seikai.wav", 1.0},    {"renzokuseikai.wav", 1.5},
                 {"stageclear.wav", 2.5}, {"gameclear.wav", 4.0}, {"fuseikai.wav", 1.0},
                 {"gameover.wav", 3.0},   {"bonus.wav", 1.5}};
    // About 29204.5, so a peak of 29204 passes and 29205 fails.
    const double minusOneDb = 32768 * std::pow(10.0, -1.0 / 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Wav w = parseWav(readAll(DataDir + c.name));
        ASSERT_TRUE(w.hasData);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100u);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.blockAlign, 2);
        // Sample count over rate is the length only because the sound has one channel; the checks
        // above establish both. The 0.08 seconds of the click allow 3528 samples.
        const double seconds = double(w.samples.size()) / 44100;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        double sum = 0;
        for (int16_t s : w.samples) {
            peak = std::max(peak, std::abs(int(s)));
            sum += s;
        }
        EXPECT_LE(peak, minusOneDb);
        EXPECT_GE(peak, 32768 * 0.1) << "quieter than -20 dBFS";
        // The mean must stay within about 65 of zero. With no samples this is zero divided by
        // zero, and a comparison with NaN fails as well.
        EXPECT_LT(std::abs(sum / double(w.samples.size())), 32768 * 0.002) << "DC offset";
        // Must precede front() and back(), which are undefined on an empty vector.
        ASSERT_FALSE(w.samples.empty());
        // Faded in and out: no step at either end.
        EXPECT_LE(std::abs(int(w.samples.front())), 100);
        EXPECT_LE(std::abs(int(w.samples.back())), 100);
    }
}

TEST(Assets, QuestionTemplateIsCp932WithCrLfAndFourteenHeaderLinesThenTwoExamplePairs) {
    const QByteArray bytes = readAll(DataDir + "tuikamondai.txt");
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    int loneLf = 0, loneCr = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Each comparison adds 0 or 1. A CR LF pair counts in neither total, and the index tests
        // keep the look at the neighbour inside the array. Scanning raw bytes works because the
        // second byte of a CP932 character is never as low as CR or LF.
        loneLf += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        loneCr += bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    }
    EXPECT_EQ(loneLf, 0);
    EXPECT_EQ(loneCr, 0);
    const QString text = Cp932::decode(bytes);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(Cp932::encode(text), bytes) << "must survive a CP932 round trip";
    // Other bytes could decode without errors by chance; the known title settles it.
    EXPECT_TRUE(text.contains(QStringLiteral("ひらり文字玉2")));

    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so split leaves an empty piece at the end; without this the
    // count would be 19 instead of 18.
    lines.removeLast();
    ASSERT_EQ(lines.size(), 14 + 4);
    for (int i = 0; i < 14; ++i) {
        // One character from U+3000 upwards is enough, which takes in Japanese punctuation, kana
        // and kanji; the rest of the line may be ASCII.
        const bool japanese =
            std::any_of(lines[i].begin(), lines[i].end(), [](QChar c) { return c.unicode() >= 0x3000; });
        EXPECT_TRUE(japanese) << "header line " << i + 1;
    }
    for (int i = 14; i < 18; i += 2) {
        const QString written = lines[i].trimmed(), reading = lines[i + 1].trimmed();
        EXPECT_FALSE(written.isEmpty());
        EXPECT_LE(reading.size(), 40);
        const bool hiragana = std::all_of(reading.begin(), reading.end(), [](QChar c) {
            // The long vowel mark is U+30FC, in the katakana block, so it has to be allowed by
            // name.
            return (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) || c == u'ー';
        });
        // all_of is true for an empty string, hence the second condition. The reading sits at
        // index i + 1, which is line i + 2 counted from one.
        EXPECT_TRUE(hiragana && !reading.isEmpty()) << "line " << i + 2;
    }
}

// Runs the generator into an empty temporary folder and compares every file it writes there with
// the one of the same name in the build directory.
TEST(Assets, GeneratorWritesTheSameBytesOnEveryRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the generator draw with Qt on a machine that has no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gen.setProcessEnvironment(env);
    gen.start(QStringLiteral(HIRARI_BUILD_DIR "/tools/make_assets"), {dir.path()});
    // Also false when the program could not be started, so a missing generator fails here and not
    // at the exit code.
    ASSERT_TRUE(gen.waitForFinished(120000));
    ASSERT_EQ(gen.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    int compared = 0;
    for (const char* sub : {"pictures", "Data"}) {
        // Walks the new files only, without subfolders. A generator that wrote too little would
        // pass the comparisons, which is why they are counted.
        QDirIterator it(dir.filePath(QString::fromLatin1(sub)), QDir::Files);
        while (it.hasNext()) {
            const QString fresh = it.next();
            const QString built = QStringLiteral(HIRARI_BUILD_DIR "/") + sub + u'/' + it.fileName();
            // Compared inside EXPECT_TRUE so that a failure prints the file name and not two whole
            // files.
            EXPECT_TRUE(readAll(fresh) == readAll(built)) << it.fileName().toStdString();
            ++compared;
        }
    }
    // PNG and plain pixels of the eleven window pictures in both forms and of the icon; the Data
    // files and the dense forms of their twelve pictures.
    EXPECT_EQ(compared, 46 + 21 + 12);
}
