// Keyboard play through the real main window: romaji, input-method commits and Latin letters
// take fireflies as clicks do; Enter, Backspace and the hint key stand for the buttons.
#include "app/form1.h"
#include "fakes.h"
#include "input/keyboard_play.h"
#include "input/pending_romaji.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/picture_scale.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"

#include <QCheckBox>
#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

// The main window on fake services. Tests that loop over cases call SetUp again for each one,
// which gives a new window with fresh counts, while fs lives on through the whole test; records
// kept in fs must therefore be cleared or compared with an earlier value.
struct Keyboard : ::testing::Test {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        // Without this the old window would still exist while the new one is built on the same
        // services, because make_unique runs before the assignment destroys the old object.
        form.reset();
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        // A fixed seed makes the draws repeat from run to run, and each SetUp starts them afresh.
        // The lambda is mutable so that the engine moves on between calls. For n = 0 the range
        // would be 0 to -1, which the distribution does not allow, so 0 is returned.
        fs.random.fallback = [engine = std::mt19937(7)](int n) mutable {
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
    }

    // Poses built-in question n through the question button, as a game at `seikai` correct
    // answers would.
    void poseBuiltin(int n, int seikai = 0) {
        form->Play->Game.SeikaiCount = seikai;
        form->Play->Round.Kaitochu = false;
        // Draws count from 0 and questions from 1, so question 20 needs a draw of 19; the table
        // below is indexed the same way.
        fs.random.script = {n - 1};
        form->BtnShutudaiClick();
        const std::u16string_view reading = BuiltinProverbs[static_cast<size_t>(n - 1)].reading;
        // Confirms that the scripted draw led to the wanted question. ASSERT_EQ needs a function
        // returning void, and on failure it leaves this helper only, not the test that called it.
        ASSERT_EQ(form->Play->Round.ShutudaiBun,
                  QString::fromUtf16(reading.data(), static_cast<qsizetype>(reading.size())));
        // Sounds from posing are dropped, so that clicks() counts only letters taken from here on.
        fs.sounds.played.clear();
    }
    // Poses `yomi`, whatever question is drawn.
    void pose(const QString& yomi, int seikai = 0) {
        // Only the reading is replaced, in each built-in slot from 1 up, so the draw can be left
        // to chance.
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            form->Catalogue.Q[n] = yomi;
        form->Play->Game.SeikaiCount = seikai;
        form->Play->Round.Kaitochu = false;
        form->BtnShutudaiClick();
        fs.sounds.played.clear();
    }
    // Puts firefly f at rest at (x, y).
    void place(int f, float x, float y) {
        form->Play->GameLoading = true; // its stopped flights start no new leg
        form->Hotarus[f].FloatAniX->stop();
        form->Hotarus[f].FloatAniY->stop();
        form->Play->GameLoading = false;
        form->Hotarus[f].RectHotaru->setPosition(x, y);
    }

    // Sent straight to the view, whatever has focus. The focused tests further down go through the
    // window system instead.
    void type(const QString& keys) { QTest::keyClicks(form->View, keys); }
    void press(Qt::Key key) { QTest::keyClick(form->View, key); }
    // Text arrives as an input method delivers it, finished and without key presses. sendEvent
    // handles it before returning, so the event can live on the stack and the result can be
    // checked at once.
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(form->View, &e);
    }

    PendingRomaji& pending() const { return *form->Keyboard->pendingText(); }
    QString pendingShown() const { return pending().label()->text(); }
    int clicks() const { return static_cast<int>(fs.sounds.played.count(QStringLiteral("click.wav"))); }
};

} // namespace

TEST_F(Keyboard, ABuiltInReadingTypedInRomajiIsJudgedRight) {
    struct Case {
        int question;
        const char* keys;
    };
    const Case cases[] = {
        {20, "hyoutankarakoma"},       // ひょう; ん before a consonant
        {153, "aunnnokokyuu"},         // ん before な-row needs nn
        {152, "AkiyanoSetchinn"},      // っ before ち as "tch"; a last ん; capitals
        {47, "ikkixyoryoutoku"},       // っ doubled; a small ょ on its own
        {11, "tatutoriatowonigosazu"}, // kunrei; を
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new window for each case, so the count of right answers starts from 0 and must end at
        // exactly 1.
        SetUp();
        poseBuiltin(c.question);
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(form->Play->Round.KaitoranText, form->Play->Round.ShutudaiBun);
        EXPECT_FALSE(form->Play->Round.Kaitochu);
        EXPECT_EQ(form->Play->Game.SeikaiCount, 1);
        EXPECT_EQ(form->Play->Game.FuseikaiCount, 0);
        // Question 20 takes fifteen keys but has nine kana, so nine sounds are expected.
        EXPECT_EQ(clicks(), form->Play->Round.ShutudaiMojiCount); // one click sound a letter, as by mouse
        EXPECT_EQ(pendingShown(), QString());
    }
}

TEST_F(Keyboard, AnEnglishSayingIsTypedAsItStandsInEitherCase) {
    struct Case {
        int question;
        const char* keys;
    };
    const Case cases[] = {
        {170, "boys,BE Ambitious!"},
        {168, "i THINK,therefore i am."},
        {167, "tHE DIE IS CAST."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        poseBuiltin(c.question);
        type(QString::fromLatin1(c.keys));
        // The row shows the letters the fireflies bear, not the keys as typed: "boys,BE" must come
        // out as "Boys,be".
        EXPECT_EQ(form->Play->Round.KaitoranText, form->Play->Round.ShutudaiBun);
        EXPECT_EQ(form->Play->Game.SeikaiCount, 1);
    }
}

TEST_F(Keyboard, LettersTypedOutOfOrderAreJudgedWrong) {
    poseBuiltin(20);
    // These keys make eight of the nine letters, so there is no verdict yet. The "ma" that follows
    // fills the row, and only then is the order judged.
    type(QStringLiteral("korakantahyou"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("こらかんたひょう"));
    type(QStringLiteral("ma"));
    EXPECT_FALSE(form->Play->Round.Kaitochu);
    EXPECT_EQ(form->Play->Game.SeikaiCount, 0);
    EXPECT_EQ(form->Play->Game.FuseikaiCount, 1);
}

TEST_F(Keyboard, ALetterNoFreeFireflyBearsTakesNothingAndShakesWhatWasTyped) {
    struct Case {
        const char* name;
        const char16_t* reading;
        const char* before; // typed first, and taken
        const char* miss;
        const char16_t* shaken;
    };
    const Case cases[] = {
        {"no firefly bears the kana", u"あいう", "", "ka", u"ka"},
        {"its one firefly is in the row", u"あいう", "a", "a", u"a"},
        {"a spelling that cannot go on", u"あいう", "", "q", u"q"},
        {"a Latin letter not in the saying", u"Boys,be ambitious!", "B", "x", u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(QString::fromUtf16(c.reading));
        type(QString::fromLatin1(c.before));
        const QString row = form->Play->Round.KaitoranText;
        // Taken before the miss, since the letters typed first have already made their own clicks.
        const int taken = clicks();
        type(QString::fromLatin1(c.miss));
        EXPECT_EQ(form->Play->Round.KaitoranText, row);
        EXPECT_EQ(clicks(), taken);
        EXPECT_TRUE(form->Play->Round.Kaitochu);

        // A miss leaves the typed text on the label while it shakes. The label must be away from
        // its resting place shortly after the start, then back there and empty once the shake has
        // run out.
        const float rest = pending().restingX();
        EXPECT_TRUE(pending().isShaking());
        EXPECT_EQ(pendingShown(), QString::fromUtf16(c.shaken));
        fs.animations.advance(0.03);
        EXPECT_NE(pending().label()->positionX(), rest);
        fs.animations.advance(1);
        EXPECT_FALSE(pending().isShaking());
        EXPECT_FLOAT_EQ(pending().label()->positionX(), rest);
        EXPECT_EQ(pendingShown(), QString());
    }
}

// What counts is the centre, at x + 25 and y + 50, with the edges included. A firefly at (590,
// 200) has its left side in the zone but its centre at 615, beyond 609, so it is left out. One at
// (127, 54) is centred on (152, 104), the near corner, and one at (584, 367) on (609, 417), the
// far corner; both are taken.
TEST_F(Keyboard, TheLowestNumberedFreeFireflyIsTakenAndFromTwentyOnlyOneCentredInTheZone) {
    // The zone is 152..609 across and 104..417 down; a firefly is 50 × 100.
    struct Case {
        const char* name;
        int seikai;
        QPointF places[3];
        std::vector<int> taken; // by three ta's, in order; the rest found none
    };
    const Case cases[] = {
        {"stage 1: by number", 0, {{0, 0}, {300, 200}, {400, 200}}, {0, 1, 2}},
        {"stage 2: by number, no zone", 12, {{0, 0}, {300, 200}, {400, 200}}, {0, 1, 2}},
        {"stage 3: outside the zone left out", 20, {{0, 0}, {300, 200}, {400, 200}}, {1, 2}},
        {"stage 3: a corner inside is not enough", 25, {{590, 200}, {300, 200}, {127, 54}}, {1, 2}},
        {"stage 3: centre on the far edge", 29, {{584, 367}, {700, 0}, {0, 0}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // One letter three times over, so that any of the three fireflies would fit and only
        // number and place decide.
        pose(QStringLiteral("たたた"), c.seikai);
        for (int f = 0; f < 3; ++f)
            place(f, static_cast<float>(c.places[f].x()), static_cast<float>(c.places[f].y()));
        type(QStringLiteral("tatata"));
        // Must hold before the loop, which reads one entry of the row for each expected firefly.
        ASSERT_EQ(form->Play->Round.KaitoranText.size(), c.taken.size());
        for (size_t n = 0; n < c.taken.size(); ++n)
            EXPECT_EQ(form->Play->Round.HotaruNoOnKaitoran[n], c.taken[n]) << n;
        // With fewer than three taken, the last "ta" found no firefly and is still shaking.
        EXPECT_EQ(pending().isShaking(), c.taken.size() < 3);
    }
}

TEST_F(Keyboard, EnterBackspaceAndTheHintKeyPressTheirButtonOnlyWhileItIsEnabled) {
    const std::pair<const char*, std::function<void(Keyboard&)>> keys[] = {
        {"Enter", [](Keyboard& t) { t.press(Qt::Key_Return); }},
        {"keypad Enter", [](Keyboard& t) { t.press(Qt::Key_Enter); }},
        {"Backspace", [](Keyboard& t) { t.press(Qt::Key_Backspace); }},
        {"?", [](Keyboard& t) { t.type(QStringLiteral("?")); }},
        {"？ committed", [](Keyboard& t) { t.commit(QStringLiteral("？")); }},
    };
    // Looks the button up in the present window at each call. SetUp replaces the window, so a
    // pointer fetched before it would dangle.
    const auto buttonOf = [this](const char* key) -> QPushButton* {
        const std::string k = key;
        if (k.find("Enter") != std::string::npos) return form->BtnShutudai;
        if (k == "Backspace") return form->BtnUndo;
        return form->BtnHint;
    };
    for (const auto& [name, key] : keys) {
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(name) + (enabled ? " enabled" : " disabled"));
            SetUp();
            pose(QStringLiteral("あいう"));
            // Gives Backspace a letter to take back, so that the undo button's work can be seen in
            // the row.
            type(QStringLiteral("a"));
            QPushButton* button = buttonOf(name);
            // Set after posing and typing, so that nothing those steps do to the button can
            // override the state under test.
            button->setEnabled(enabled);
            const QSignalSpy pressed(button, &QPushButton::clicked);
            const int hints = form->Play->Game.UseHintCount;
            const int32_t asked = form->Play->Game.ShutudaiCount;
            key(*this);
            EXPECT_EQ(pressed.count(), enabled ? 1 : 0);
            // And the button's own handler did its work.
            if (button == form->BtnShutudai) {
                EXPECT_EQ(form->Play->Game.ShutudaiCount, asked + (enabled ? 1 : 0));
            } else if (button == form->BtnUndo) {
                EXPECT_EQ(form->Play->Round.KaitoranText, enabled ? QString() : QStringLiteral("あ"));
            } else {
                EXPECT_EQ(form->Play->Game.UseHintCount, hints + (enabled ? 1 : 0));
            }
        }
    }
}

TEST_F(Keyboard, BackspaceDropsPendingRomajiBeforeItTakesALetterBack) {
    pose(QStringLiteral("あきう"));
    type(QStringLiteral("ak"));
    EXPECT_EQ(pendingShown(), QStringLiteral("k"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(pendingShown(), QString());
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("あ"));
    // The dropped "k" is gone: "i" is い, which this reading lacks, not き.
    type(QStringLiteral("i"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("あ"));
    // The "i" that found no firefly is not pending, even though it was just shown: a single
    // Backspace goes straight to the あ in the row.
    press(Qt::Key_Backspace);
    EXPECT_EQ(form->Play->Round.KaitoranText, QString());
}

TEST_F(Keyboard, PendingRomajiIsForgottenWhenTheRowIsJudgedTakenBackOrANewQuestionPosed) {
    const std::pair<const char*, std::function<void(Keyboard&)>> endings[] = {
        {"judged after a click",
         [](Keyboard& t) {
             // Takes the one letter of あか still missing, which fills the row and brings the
             // verdict while "k" is waiting.
             t.form->HotaruMouseDown(t.form->Hotarus[1].RectHotaru, Qt::LeftButton, {}, 1, 1);
         }},
        {"undone by the button", [](Keyboard& t) { t.form->BtnUndo->click(); }},
        {"a new question", [](Keyboard& t) { t.form->BtnShutudai->click(); }},
        {"timed out",
         [](Keyboard& t) {
             // The clock is moved on and the timer's handler called by hand, so the time limit
             // passes without waiting.
             t.fs.clock.now += 60000;
             t.form->Timer1Timer();
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        SetUp();
        // QPushButton::click() does nothing on a disabled button, and one of the endings clicks
        // this one.
        form->BtnShutudai->setEnabled(true);
        pose(QStringLiteral("あか"));
        type(QStringLiteral("ak"));
        ASSERT_EQ(pendingShown(), QStringLiteral("k"));
        end(*this);
        EXPECT_EQ(pendingShown(), QString());
        // The label and the converter are checked apart: with a blank label but a "k" left in the
        // converter, the next "a" would become か.
        EXPECT_EQ(form->Keyboard->converter().pending(), QString());
    }
}

TEST_F(Keyboard, AnInputMethodCommitTakesItsLettersOneByOne) {
    poseBuiltin(20);
    commit(QStringLiteral("ひょう"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("ひょう"));
    EXPECT_EQ(clicks(), 3);
    // A letter no firefly bears ends the commit there.
    commit(QStringLiteral("たぬから"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("ひょうた"));
    EXPECT_TRUE(pending().isShaking());
    // Katakana stands for its hiragana.
    commit(QStringLiteral("ンカラコマ"));
    EXPECT_EQ(form->Play->Round.KaitoranText, form->Play->Round.ShutudaiBun);
    EXPECT_EQ(form->Play->Game.SeikaiCount, 1);
}

TEST_F(Keyboard, AKatakanaIterationMarkTakesTheFireflyBearingItsHiragana) {
    // ゞ (U+309E) and ヾ (U+30FE) lie 0x60 apart, as み and ミ do, but they are marks rather than
    // syllables and stand near the end of their blocks, where a range kept to syllables would miss
    // them.
    pose(QStringLiteral("みすゞ"));
    commit(QStringLiteral("ミスヾ"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("みすゞ"));
    EXPECT_EQ(form->Play->Game.SeikaiCount, 1);
}

TEST_F(Keyboard, NothingIsTakenOrShownWhileNoQuestionWaitsForLetters) {
    // The title word ひらりもじたま lies on the fireflies.
    ASSERT_TRUE(form->Play->Title);
    // Holds letters of the title word, a "k" that would wait for a vowel and a "q" that would
    // shake, so taking, pending and shaking are each put to the test.
    type(QStringLiteral("hirakq"));
    commit(QStringLiteral("ひら"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QString());
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(pendingShown(), QString());
    EXPECT_FALSE(pending().isShaking());

    // Nor once the answer is judged.
    pose(QStringLiteral("あ"));
    type(QStringLiteral("a"));
    ASSERT_FALSE(form->Play->Round.Kaitochu);
    // The same after a verdict: "a" must not be taken again and "k" must not start to wait.
    type(QStringLiteral("ak"));
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("あ"));
    EXPECT_EQ(pendingShown(), QString());
    EXPECT_FALSE(pending().isShaking());
}

// ---- with the window shown and the keys going where focus is ----

namespace {

// Adds a shown and active window, so that keys pass through Qt's own focus handling and may reach
// a button or box as well as the game. The loops that call SetUp get this version, which shows
// each new window too.
struct FocusedKeyboard : Keyboard {
    void SetUp() override {
        Keyboard::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Through the window system, to whatever has focus in the window.
    void typeInWindow(const QString& keys) {
        for (QChar k : keys)
            QTest::keyClick(form->windowHandle(), k.toLatin1());
    }
};

} // namespace

TEST_F(FocusedKeyboard, SpaceIsALetterOnlyInASayingWithSpacesAndTogglesTheFocusedBoxOtherwise) {
    struct Case {
        const char16_t* reading;
        bool spaceTaken;
    };
    const Case cases[] = {{u"あいう", false}, {u"The die is cast.", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.reading).toStdString());
        SetUp();
        pose(QString::fromUtf16(c.reading));
        // A focused check box toggles on Space by itself, so its state tells whether the game or
        // the box received the key.
        form->CheckBoxSound->setFocus();
        ASSERT_TRUE(form->CheckBoxSound->hasFocus());
        const bool sound = form->CheckBoxSound->isChecked();
        typeInWindow(QStringLiteral("the "));
        EXPECT_EQ(form->CheckBoxSound->isChecked(), c.spaceTaken ? sound : !sound);
        EXPECT_EQ(form->Play->Round.KaitoranText, c.spaceTaken ? QStringLiteral("The ") : QString());
        // Focus on a button keeps the input method's text coming to the view.
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->View->testAttribute(Qt::WA_InputMethodEnabled));
    }
}

TEST_F(FocusedKeyboard, EnterOnTheFocusedQuestionButtonPosesOnce) {
    form->BtnShutudai->setEnabled(true);
    form->BtnShutudai->setFocus();
    ASSERT_TRUE(form->BtnShutudai->hasFocus());
    // Both the window's Enter key and the focused button could answer this one press. A count of 1
    // shows that only one of them did.
    const QSignalSpy pressed(form->BtnShutudai, &QPushButton::clicked);
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(form->Play->Round.Kaitochu);
}

TEST_F(FocusedKeyboard, AKeyThatReachesTheWindowWhileAnotherIsActiveIsLeftAlone) {
    // As an Enter held on a message box goes on to the window under it once the box is gone.
    form->BtnShutudai->setEnabled(true);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QSignalSpy pressed(form->BtnShutudai, &QPushButton::clicked);
    // Sent directly to the window, which gets the key although it is not active. The same key
    // after activation must press the button, so the first zero is due to the inactive window and
    // not to a key that does nothing.
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
}

namespace {
// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The sRGB channels must
// be made linear before they are weighted, or the contrast ratio computed from the result would be
// wrong.
double luminance(QColor c) {
    const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
} // namespace

TEST_F(Keyboard, TypedRomajiIsAsLargeAsTheCountersAndStandsOutFromEachPictureBehindIt) {
    fs.folders.copyBuiltData();
    poseBuiltin(20);
    // "k" alone is no syllable, so it stays pending and the label keeps showing it while it is
    // measured.
    type(QStringLiteral("k"));
    const LabelControl* label = pending().label();
    ASSERT_EQ(label->text(), QStringLiteral("k"));
    EXPECT_GE(label->fontSize(), form->LblScore->fontSize());
    const QRect box = QRectF(label->positionX(), label->positionY(), label->width(), label->height()).toRect();
    const double text = luminance(label->color());
    // Over every picture the stages show, the mean of what lies behind the typed letters.
    const QList<QImage> pictures = {
        PictureScale::embedded(QStringLiteral("background"), 1),
        QImage(form->PicturePath(QStringLiteral("Haikei1.jpg"))),
        QImage(form->PicturePath(QStringLiteral("Haikei2.jpg"))),
    };
    for (const QImage& picture : pictures) {
        ASSERT_FALSE(picture.isNull());
        // Stretched to the client area, so that the label's coordinates pick the pixels lying
        // behind it.
        const QImage scaled = picture.scaled(TForm1::ClientWidth, TForm1::ClientHeight);
        double sum = 0;
        int n = 0;
        // QRect's right and bottom are the last pixels inside, hence the <=. The label's box may
        // reach past the picture's right edge, so x is also capped there.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= std::min(box.right(), scaled.width() - 1); ++x, ++n)
                sum += luminance(scaled.pixelColor(x, y));
        const double behind = sum / n;
        // WCAG's contrast ratio, with 4.5 as its minimum for normal text. The text must be the
        // lighter side: for pure white, 1.05 / 4.5 - 0.05 lets the mean behind it reach about
        // 0.18.
        EXPECT_GE((text + 0.05) / (behind + 0.05), 4.5);
    }
}
