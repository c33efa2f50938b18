#include "app/form1.h"

#include "app/pause_panel.h"
#include "players/player_button.h"
#include "players/player_roster.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "collection/proverb_collection.h"
#include "editor/form2.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "input/keyboard_play.h"
#include "input/pause_keys.h"
#include "learning/furigana_caption.h"
#include "learning/meaning_caption.h"
#include "learning/question_furigana.h"
#include "platform/animation_clock.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/folders.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/picture_scale.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "platform/tick_box.h"
#include "platform/wall_clock.h"
#include "platform/whole_file.h"
#include "play/play_controller.h"
#include "practice/practice_session.h"
#include "review/player_weights.h"
#include "review/review_fitter.h"
#include "review/review_scheduler.h"
#include "review/review_session.h"
#include "save/ini_file.h"
#include "save/play_settings_file.h"
#include "save/save_pair.h"
#include "settings/settings_launcher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

const QColor AliceBlue(0xF0, 0xF8, 0xFF);
const QColor Gold(0xFF, 0xD7, 0x00);
const float FuseikaiFaintest = 0.8f;
// The still warning's box: nearly black red, so the orange-red count stands out against it.
const QColor FuseikaiMarkFill(0x40, 0x00, 0x00, 0xE6);

// The form drawn for the screen's density: the ordinary one, or the one at twice the size.
QImage picture(const char* name, qreal deviceRatio) {
    return PictureScale::embedded(QLatin1String(name), deviceRatio);
}

LabelControl* makeLabel(QGraphicsItem* parent, float x, float y, float w, float h, const QString& text,
                        float size, QColor colour, Qt::Alignment align, QColor glow = Gold) {
    auto* l = new LabelControl(parent);
    l->setBounds(x, y, w, h);
    l->setText(text);
    l->setFontSize(size);
    l->setColor(colour);
    l->setAlignment(align | Qt::AlignVCenter);
    l->glow()->setLook(GlowEffect::labelLook(glow));
    return l;
}

// A counter is read at a glance over whatever picture the stage shows: its letters get a dark
// edge inside the gold glow.
LabelControl* makeCounter(QGraphicsItem* parent, float x, float y, float w, float h, const QString& text,
                          float size, QColor colour) {
    LabelControl* l = makeLabel(parent, x, y, w, h, text, size, colour, Qt::AlignRight);
    l->glow()->setLook(GlowEffect::legibleLook(Gold));
    return l;
}

} // namespace

TForm1::TForm1(Services& s, PlayerFolder folder, QWidget* parent)
    : QWidget(parent), services(s), playerFolder(std::move(folder)) {
    // The play first: the controls are drawn from its rules, and start-up runs through it.
    Play = new PlayController(*this, services, Catalogue, playerFolder, this);
    setWindowTitle(QStringLiteral("ひらり文字玉2"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    FormCreate();
    // After FormCreate, which finds the folders. The lookup is handed the lists themselves, not
    // copies: a resumed game may add a question. Entry 0 of the built-in table is no question.
    Form2 = new TForm2(
        services.dialogs,
        {playerFolder.questionsFile(), Folda + QStringLiteral("Data/tuikamondai.txt")},
        ReadingLookup(std::span<const QString>(Catalogue.Seikai).subspan(1),
                      std::span<const QString>(Catalogue.Q).subspan(1), Catalogue.TuikaJukugo,
                      Catalogue.TuikaYomi, services.reading),
        this);

    History = std::make_unique<HistoryStore>(playerFolder.file(HistoryStore::fileName()), services.wallClock);
    const auto questionKey = [this](int n) { return Catalogue.keyOf(n); };
    const auto moment = [this] {
        // The game's own countdown: after a skip it runs on from the skipped question.
        const int64_t ms = Play->Round.timeUsed(services.clock.milliseconds());
        return AnswerRecorder::Moment{Play->mode().stage(), static_cast<double>(ms) / 1000,
                                      static_cast<double>(Play->Round.timeGiven().value_or(0)) / 1000};
    };
    const auto now = [this] { return services.wallClock.msecsSinceEpoch(); };
    Recorder = new AnswerRecorder(*History, questionKey, moment, now, this);
    auto* reviewRecorder =
        new AnswerRecorder(AnswerRecorder::Source::Review, *History, questionKey, moment, now, this);
    connect(Play, &PlayController::answerSettled, Recorder, &AnswerRecorder::answerSettled);
    // The history's name for the saved game, in a small file of its own beside record1.dat (the
    // record and the settings file keep their layout), so that a resumed game's answers stay one
    // game with those before the close.
    const QString gameIdFile = playerFolder.file(PlayerFolder::gameIdName());
    connect(Play, &PlayController::gameSaved, this, [this, gameIdFile] {
        WholeFile::replace(gameIdFile, QByteArray::number(Recorder->gameId()));
    });
    connect(Play, &PlayController::gameResumed, this, [this, gameIdFile] {
        QByteArray id;
        if (WholeFile::read(gameIdFile, id, 32) == WholeFile::ReadResult::Read)
            Recorder->continueGame(std::max<qint64>(0, id.trimmed().toLongLong()));
    });
    connect(Play, &PlayController::gameStarted, Recorder, &AnswerRecorder::gameStarted);
    connect(Play, &PlayController::hintOnQuestion, Recorder, &AnswerRecorder::hintGiven);

    KeyboardStage stage;
    stage.fireflies = &Hotarus;
    stage.answering = [this] { return Play->answering(); };
    stage.takesPressAt = [this](float x, float y) { return Play->PressCounts(x, y); };
    stage.layout = [this] { return Layout(); };
    stage.rowSize = [this] { return static_cast<int>(Play->Round.ShutudaiMojiCount); };
    Keyboard = new KeyboardPlay(*View, std::move(stage), services.animations, this);
    // A typed letter is a press on the firefly it takes; a key is a press of its button, which
    // does nothing while the button is disabled.
    connect(Keyboard, &KeyboardPlay::fireflyChosen, this, [this](Control* firefly, float x, float y) {
        HotaruMouseDown(firefly, Qt::LeftButton, Qt::NoModifier, x, y);
    });
    connect(Keyboard, &KeyboardPlay::poseRequested, BtnShutudai, &QAbstractButton::click);
    connect(Keyboard, &KeyboardPlay::undoRequested, BtnUndo, &QAbstractButton::click);
    connect(Keyboard, &KeyboardPlay::hintRequested, BtnHint, &QAbstractButton::click);
    connect(BtnShutudai, &QPushButton::clicked, Keyboard, &KeyboardPlay::clearPending);
    connect(BtnUndo, &QPushButton::clicked, Keyboard, &KeyboardPlay::clearPending);
    connect(Play, &PlayController::answerSettled, Keyboard, &KeyboardPlay::clearPending);
    BtnShutudai->setToolTip(QStringLiteral("出題（Enter キー）"));
    BtnHint->setToolTip(QStringLiteral("ヒント（? キー）"));
    BtnUndo->setToolTip(QStringLiteral("戻す（Backspace キー）"));

    // Before the review's filter, which runs first and takes Escape during its round.
    Pausing = new PauseKeys(
        *View, [this] { return !Play->pushed() && (Play->answering() || Play->paused()); }, this);
    connect(Pausing, &PauseKeys::toggleRequested, Play, &PlayController::togglePause);
    connect(BtnPause, &QPushButton::clicked, Play, &PlayController::togglePause);
    connect(PanelPause, &PausePanel::goOnRequested, Play, &PlayController::goOn);

    // Furigana over the written form: on unless the player turned them off in the collection.
    const QString settings = playerFolder.file(SavePair::settingsName());
    KanjiReadings = new FuriganaCaption(
        LblSeikaiBun,
        [this, furigana = std::make_shared<QuestionFurigana>(services.reading)] {
            const int32_t n = Play->Round.MondaiNo;
            return n > 0 ? furigana->of(n, Catalogue.MondaiSeikai(n), Catalogue.MondaiYomi(n)) : QString();
        },
        this);
    KanjiReadings->setShown(IniFile::readFlag(settings, QStringLiteral("Furigana"), QStringLiteral("Show"), true));

    Collection = new CollectionLauncher(
        BtnZukan, BtnTuikaMondai, *History, *Recorder, [this] { return Play->mode().ended(); },
        [this, settings] {
            auto* w = new CollectionWindow(*History, Catalogue, services, CheckBoxSound, this);
            w->setFuriganaShown(KanjiReadings->isShown());
            w->setPlayerName(BtnPlayer->playerName()); // the report names who plays
            connect(w, &CollectionWindow::furiganaToggled, this, [this, settings](bool on) {
                KanjiReadings->setShown(on);
                // Kept at once under its own key; the game's save leaves other keys as they are.
                IniFile::writeFlag(settings, QStringLiteral("Furigana"), QStringLiteral("Show"), on);
            });
            return w;
        },
        this);

    // The player's choices, read once the folder's interrupted save is settled; from then on each
    // change made in the settings window is kept by it and taken by the play.
    Play->Settings = PlaySettingsFile(settings).load(services.desktopPrefersStill);
    Play->settingsChanged(); // the title word, laid before the file was read, keeps still at once
    Settei = new SettingsLauncher(BtnSettei, CheckBoxSound, settings, Play->Settings, services.speech,
                                  services.sounds, this, this);
    connect(Settei, &SettingsLauncher::settingsChanged, this,
            [this](const PlaySettings& chosen) {
                Play->Settings = chosen;
                Play->settingsChanged();
            });
    // A question's time stands still while the child reads and chooses, and runs on after.
    auto restedForSettings = std::make_shared<bool>(false);
    connect(Settei, &SettingsLauncher::opened, this, [this, restedForSettings] {
        *restedForSettings = !Play->paused() && Play->answering();
        if (*restedForSettings) Play->pause();
    });
    connect(Settei, &SettingsLauncher::closed, this, [this, restedForSettings] {
        if (std::exchange(*restedForSettings, false) && Play->paused()) Play->goOn();
    });

    auto scheduler = std::make_unique<ReviewScheduler>(
        *History, [this](const QuestionKey& key) { return Catalogue.numberOf(key); },
        &ProverbCollection::secondsGivenOf, now, [this] { return PlayerWeights::read(*History).weights; });
    Review = new ReviewSession(*Play, Catalogue, *Scene, services.animations, std::move(scheduler), *reviewRecorder,
                               *Recorder, this);
    // Escape as the keyboard's play takes its keys: in the view, whatever has focus in it, and
    // in the window.
    View->installEventFilter(Review);
    installEventFilter(Review);
    // The round's stop button takes the collection button's place.
    connect(Review, &ReviewSession::started, this, [this] {
        if (QGraphicsProxyWidget* zukan = BtnZukan->graphicsProxyWidget()) zukan->setVisible(false);
    });
    connect(Review, &ReviewSession::finished, this, [this] {
        if (QGraphicsProxyWidget* zukan = BtnZukan->graphicsProxyWidget()) zukan->setVisible(true);
    });
    Collection->setReviewOffer([this] {
        const int round = Review->roundSize(); // reads the history afresh
        return CollectionLauncher::ReviewOffer{Review->dueCount(), round};
    });
    connect(Collection, &CollectionLauncher::reviewRequested, Review, &ReviewSession::start);
    connect(Review, &ReviewSession::collectionRequested, Collection, &CollectionLauncher::open);

    // Practice of the collection's list: answers of its own kind, never this game's.
    auto* practiceRecorder =
        new AnswerRecorder(AnswerRecorder::Source::Practice, *History, questionKey, moment, now, this);
    Practice = new PracticeSession(*Play, Catalogue, *Scene, services.animations, *practiceRecorder,
                                   *Recorder, this);
    View->installEventFilter(Practice);
    installEventFilter(Practice);
    connect(Practice, &PracticeSession::started, this, [this] {
        if (QGraphicsProxyWidget* zukan = BtnZukan->graphicsProxyWidget()) zukan->setVisible(false);
    });
    connect(Practice, &PracticeSession::finished, this, [this] {
        if (QGraphicsProxyWidget* zukan = BtnZukan->graphicsProxyWidget()) zukan->setVisible(true);
    });
    connect(Collection, &CollectionLauncher::practiceRequested, Practice, &PracticeSession::start);

    // The model learns the player's own forgetting after each game and round, in the background.
    Fitter = new ReviewFitter(*History, &ProverbCollection::secondsGivenOf, now, this);
    connect(Review, &ReviewSession::finished, Fitter, &ReviewFitter::considerFitting);
    connect(Practice, &PracticeSession::finished, Fitter, &ReviewFitter::considerFitting);
    connect(Play, &PlayController::gameEnded, Fitter, &ReviewFitter::considerFitting);
    connect(Fitter, &ReviewFitter::weightsChanged, Collection, &CollectionLauncher::updateBadge);
    // The collection is often open on a game's misses while the fit runs: its times follow at once.
    connect(Fitter, &ReviewFitter::weightsChanged, this, [this] {
        if (CollectionWindow* w = Collection->window(); w && w->isVisible()) w->refresh(Recorder->gameId());
    });
}

TForm1::~TForm1() = default;


QGraphicsProxyWidget* TForm1::Embed(QWidget* widget, Control* parent, float x, float y, float w, float h) {
    // Sized before it is embedded: embedding shows the widget, which otherwise first works out
    // a size of its own from its style and font.
    widget->setFixedSize(qRound(w), qRound(h));
    auto* proxy = new QGraphicsProxyWidget(parent);
    proxy->setWidget(widget);
    proxy->setPos(x, y);
    return proxy;
}

void TForm1::CreateControls() {
    Scene = new QGraphicsScene(0, 0, ClientWidth, ClientHeight, this);
    // Most items move every frame: keeping a spatial index of them costs more than the few
    // look-ups it would speed up.
    Scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    View = new StageView(Scene, this);
    View->setGeometry(0, 0, ClientWidth, ClientHeight);
    View->setAccessibleName(QStringLiteral("ゲームの画面"));
    View->setBackgroundSource([](qreal ratio) { return picture("background", ratio); });

    RectHotaru1 = new RectangleControl();
    Scene->addItem(RectHotaru1);
    RectHotaru1->setBounds(352, 100, 50, 100);
    RectHotaru1->setVisible(false);
    Image1 = new ImageControl(RectHotaru1);
    Image1->setBounds(0, 0, 50, 50);
    Image1->setPicture(picture("firefly_body", devicePixelRatio()));
    Image2 = new ImageControl(RectHotaru1);
    Image2->setBounds(0, 50, 50, 50);
    Image2->setPicture(picture("firefly_light", devicePixelRatio()));
    Text1 = new TextControl(Image2);
    Text1->setBounds(10, 5, 30, 40);
    Text1->setText(QStringLiteral("あ"));
    Text1->setColor(QColor(0xFF, 0x14, 0x93));
    Text1->setProportional(true);

    Rectangle3 = new RectangleControl();
    Scene->addItem(Rectangle3);
    Rectangle3->setBounds(256, 525, 494, 67);
    Rectangle3->setFill(Gold);

    // The whole bar is one embedded widget holding the buttons and the check box as children:
    // every widget embedded on its own is a window of its own, and making those windows was
    // the larger part of building this one.
    auto* bar = new QWidget;
    bar->setAttribute(Qt::WA_TranslucentBackground); // the bar's rectangles show between them
    bar->setFixedSize(490, 65);
    auto makeButton = [this, bar](const char* face, int x, int w, int h) {
        auto* b = new FaceButton(bar);
        b->setFace(picture(face, devicePixelRatio()));
        b->setEnabled(false);
        b->setGeometry(x, 0, w, h);
        // Embedded on its own, a button was painted over its window background first: keep
        // that look.
        b->setBackgroundRole(QPalette::Window);
        b->setAutoFillBackground(true);
        return b;
    };
    BtnShutudai = makeButton("btn_shutudai", 0, 100, 64);
    BtnHint = makeButton("btn_hint", 100, 100, 64);
    BtnUndo = makeButton("btn_undo", 200, 100, 64);
    BtnTuikaMondai = makeButton("btn_tuikamondai", 300, 100, 65);
    connect(BtnShutudai, &QPushButton::clicked, this, &TForm1::BtnShutudaiClick);
    connect(BtnHint, &QPushButton::clicked, this, &TForm1::BtnHintClick);
    connect(BtnUndo, &QPushButton::clicked, this, &TForm1::BtnUndoClick);
    connect(BtnTuikaMondai, &QPushButton::clicked, this, &TForm1::BtnTuikaMondaiClick);
    // Names in kana, as the faces read; the description tells a screen reader's user the key
    // keyboard play takes for each (it stands in for the tooltip, which a screen reader says
    // otherwise).
    const QString noKey = QStringLiteral("おすキーはありません");
    BtnShutudai->setAccessibleName(QStringLiteral("しゅつだい"));
    BtnShutudai->setAccessibleDescription(QStringLiteral("Enter キーでもおせます"));
    BtnHint->setAccessibleName(QStringLiteral("ヒント"));
    BtnHint->setAccessibleDescription(
        QStringLiteral("%1 キーでもおせます").arg(QChar(KeyboardPlay::HintKey)));
    BtnUndo->setAccessibleName(QStringLiteral("もどす"));
    BtnUndo->setAccessibleDescription(QStringLiteral("Backspace キーでもおせます"));
    BtnTuikaMondai->setAccessibleName(QStringLiteral("もんだいついか"));
    BtnTuikaMondai->setAccessibleDescription(QStringLiteral("じぶんのもんだいを作ります。") + noKey);

    RectSound = new RoundRectControl(Rectangle3);
    RectSound->setBounds(400, 0, 90, 64);
    RectSound->setFill(AliceBlue);
    CheckBoxSound = new TickBox(QStringLiteral("サウンド"), bar);
    QFont checkFont = CheckBoxSound->font();
    checkFont.setPixelSize(16);
    CheckBoxSound->setFont(checkFont);
    CheckBoxSound->setChecked(true);
    CheckBoxSound->setAttribute(Qt::WA_TranslucentBackground);
    CheckBoxSound->setStyleSheet(
        QStringLiteral("QCheckBox { background: transparent; color: black; }"));
    CheckBoxSound->setGeometry(400, 0, 90, 64);
    CheckBoxSound->setAccessibleDescription(QStringLiteral("音を出すか出さないかをえらびます。") + noKey);

    // Keyboard order of the bar: hint, undo, question, add questions, sound.
    QWidget::setTabOrder(BtnHint, BtnUndo);
    QWidget::setTabOrder(BtnUndo, BtnShutudai);
    QWidget::setTabOrder(BtnShutudai, BtnTuikaMondai);
    QWidget::setTabOrder(BtnTuikaMondai, CheckBoxSound);

    // Above the sound box's rectangle, made before it.
    auto* barProxy = new QGraphicsProxyWidget(Rectangle3);
    barProxy->setWidget(bar);
    barProxy->setPos(0, 0);
    // In the free corner left of the bar, level with it.
    BtnZukan = new FaceButton();
    // Embedded on its own it is a window, whose background would fill the corners that its
    // rounded face leaves to the stage.
    BtnZukan->setAttribute(Qt::WA_NoSystemBackground);
    BtnZukan->setFace(picture("btn_zukan", devicePixelRatio()));
    BtnZukan->setAccessibleName(QStringLiteral("ことわざずかん"));
    BtnZukan->setAccessibleDescription(QStringLiteral("これまでの答えと、おぼえたことわざを見ます。") +
                                       noKey);
    BtnZukan->setToolTip(QStringLiteral("ことわざ図鑑：これまでの答えと、覚えたことわざを見る"));
    QGraphicsProxyWidget* pZukan = Embed(BtnZukan, nullptr, 150, 525, 100, 64);
    Scene->addItem(pZukan);
    QGraphicsWidget::setTabOrder(barProxy, pZukan); // after the sound box
    // Above it in the corner, enabled while a question is being answered.
    BtnPause = new FaceButton();
    BtnPause->setAttribute(Qt::WA_NoSystemBackground);
    BtnPause->setFace(picture("btn_pause", devicePixelRatio()));
    BtnPause->setEnabled(false);
    BtnPause->setAccessibleName(QStringLiteral("ひとやすみ"));
    BtnPause->setAccessibleDescription(QStringLiteral("Esc キーでもおせます"));
    BtnPause->setToolTip(QStringLiteral("ひとやすみ（Esc キー）：じかんを とめて、やすみます"));
    QGraphicsProxyWidget* pPause = Embed(BtnPause, nullptr, 4, 525, 144, 30);
    Scene->addItem(pPause);
    QGraphicsWidget::setTabOrder(pZukan, pPause);
    // Below it in the corner, and usable at any time: a change counts from the next question.
    BtnSettei = new FaceButton();
    BtnSettei->setAttribute(Qt::WA_NoSystemBackground);
    BtnSettei->setFace(picture("btn_settei", devicePixelRatio()));
    BtnSettei->setAccessibleName(QStringLiteral("せってい"));
    BtnSettei->setAccessibleDescription(
        QStringLiteral("じかんや、ほたるの うごき、おとの おおきさを きめます。") + noKey);
    BtnSettei->setToolTip(QStringLiteral("せってい：1もじの じかん、ほたる、おとの おおきさ"));
    QGraphicsProxyWidget* pSettei = Embed(BtnSettei, nullptr, 4, 559, 144, 30);
    Scene->addItem(pSettei);
    QGraphicsWidget::setTabOrder(pPause, pSettei);
    // At the top of the corner: who plays. Its face shows the name, so it is painted live.
    BtnPlayer = new PlayerButton();
    BtnPlayer->setAttribute(Qt::WA_NoSystemBackground);
    BtnPlayer->setPlayer(PlayerRoster::firstName(), PlayerMark::RedStar);
    connect(BtnPlayer, &QPushButton::clicked, this, &TForm1::playersRequested);
    QGraphicsProxyWidget* pPlayer =
        Embed(BtnPlayer, nullptr, 4, 493, PlayerButton::Width, PlayerButton::Height);
    Scene->addItem(pPlayer);
    QGraphicsWidget::setTabOrder(pSettei, pPlayer);

    ImgTitle = new ImageControl();
    Scene->addItem(ImgTitle);
    ImgTitle->setBounds(48, 176, 665, 153);
    ImgTitle->setWrapMode(ImageControl::WrapMode::Fit);
    ImgTitle->setPicture(picture("title", devicePixelRatio()));
    ImgTitle->setRotationAngle(TitleAngle);
    GlowEffectTitle = ImgTitle->glow();
    GlowEffectTitle->setGlowColor(TitleGlow);
    ImgTitle->prepareAhead(); // while the rest of the window is built

    ImgLogo = new ImageControl();
    Scene->addItem(ImgLogo);
    ImgLogo->setBounds(392, 450, 321, 65);
    ImgLogo->setWrapMode(ImageControl::WrapMode::Fit);
    ImgLogo->setPicture(picture("credit", devicePixelRatio()));

    LblSeikaiBun =
        makeLabel(nullptr, 13, 384, 740, 33, QStringLiteral("二階から目薬"), 18, AliceBlue, Qt::AlignHCenter);
    Scene->addItem(LblSeikaiBun);
    LblSeikaiBun->setVisible(false);

    RectCount = new RectangleControl();
    Scene->addItem(RectCount);
    RectCount->setBounds(8, 0, 135, 97);
    LblSeikaiCount = makeCounter(RectCount, 53, 0, 80, 31, QStringLiteral("正解:00"), 20, AliceBlue);
    LblRenzokuSeikaiCount =
        makeCounter(RectCount, 0, 30, 132, 31, QStringLiteral("連続正解:00"), 20, AliceBlue);
    LblFuseikaiCount =
        makeCounter(RectCount, 25, 60, 107, 31, QStringLiteral("不正解:00"), 20, QColor(0xFF, 0x45, 0x00));
    FloatAniFuseikaiCount =
        new FloatAnimation(LblFuseikaiCount, services.animations, FloatAnimation::Property::Opacity);
    FloatAniFuseikaiCount->setStartValue(1);
    // It fades no further than keeps it readable over the brightest stage: the picture shows
    // through a fading label, halo and all. Once a second, well under three flashes.
    FloatAniFuseikaiCount->setStopValue(FuseikaiFaintest);
    FloatAniFuseikaiCount->setDuration(0.5f);
    FloatAniFuseikaiCount->setAutoReverse(true);
    FloatAniFuseikaiCount->setLoop(true);
    // Behind the label, whose dark halo and colour stay as they are; it keeps still.
    RectFuseikaiMark = new RoundRectControl(RectCount);
    RectFuseikaiMark->setBounds(20, 60, 115, 31);
    RectFuseikaiMark->setFill(FuseikaiMarkFill);
    RectFuseikaiMark->setStroke(QColor(0xFF, 0x45, 0x00), 2);
    RectFuseikaiMark->setCornerRadius(6);
    RectFuseikaiMark->setVisible(false);
    RectFuseikaiMark->setZValue(-1); // under its sibling labels

    Rectangle1 = new RectangleControl();
    Scene->addItem(Rectangle1);
    Rectangle1->setBounds(583, 0, 175, 105);
    LblHintCount =
        makeCounter(Rectangle1, 58, 0, 105, 31,
                    QStringLiteral("HINT:") + ZeroPad(Play->Game.Rules.hintsPerStage, 4), 20, AliceBlue);
    LblScore = makeCounter(Rectangle1, 24, 32, 139, 31, QStringLiteral("SCORE:0000"), 20, AliceBlue);
    LblHighScore = makeCounter(Rectangle1, -16, 64, 181, 31,
                               QStringLiteral("HIGHSCORE:") + ZeroPad(Play->Game.Rules.firstHighScore, 4), 20,
                               AliceBlue);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    LblTimeCount = makeLabel(nullptr, 0, 0, ClientWidth, 39, QStringLiteral("0000"), 26,
                             QColor(0xFF, 0x00, 0xFF), Qt::AlignHCenter);
    LblTimeCount->glow()->setLook(GlowEffect::legibleLook(Gold));
    Scene->addItem(LblTimeCount);

    LblMsg = makeLabel(nullptr, 15, 432, 740, 65, QStringLiteral("LblMsg"), 18, QColor(0x7F, 0xFF, 0x00),
                       Qt::AlignHCenter, Qt::black);
    Scene->addItem(LblMsg);
    LblMsg->setWordWrap(true);
    LblMsg->setVisible(false);

    RectClickZone = new RectangleControl();
    Scene->addItem(RectClickZone);
    const QRectF zone = Play->Game.Rules.clickZone;
    RectClickZone->setBounds(zone.x(), zone.y(), zone.width(), zone.height());
    RectClickZone->setStroke(QColor(0xF0, 0xE6, 0x8C), 5, Qt::DashLine);
    RectClickZone->setVisible(false);

    // Laid over the stage while the play rests, below the counters, which stay in sight; the
    // fireflies and the click zone are hidden meanwhile.
    PanelPause = new PausePanel();
    Scene->addItem(PanelPause);

    // What keeps still under the fireflies is composed once over the background, not drawn
    // every frame; all of it lies below everything it overlaps.
    for (Control* c : std::initializer_list<Control*>{Rectangle3, PanelPause, RectCount, Rectangle1,
                                                      LblTimeCount, RectClickZone})
        View->backdrop().add(c);

    Meaning = new MeaningCaption(
        LblSeikaiBun, [this] { return Play->Round.MondaiNo; }, this);
    Meaning->keepClear(LblMsg);

    Timer1->start();
}

QString TForm1::PicturePath(const QString& name) const {
    return Folda + QStringLiteral("Data/") + name;
}

void TForm1::FormCreate() {
    // The folders first: everything below reads from them. The data folder is created with its
    // parents; a failure shows later as a save failure.
    Folda = services.folders.programFolder();
    const QString dataFolder = playerFolder.path();
    if (!QFileInfo(dataFolder).isDir()) QDir().mkpath(dataFolder);
    // Before the record is read: a save that died after both its files were complete is
    // finished, one that died before is dropped. The folder is this game's alone by now.
    SavePair(dataFolder).finishInterrupted();
    // A save killed between its write and its rename leaves the temporary file behind.
    WholeFile::removeLeftovers(dataFolder,
                               {SavePair::recordName(), SavePair::settingsName(),
                                SavePair::recordName() + SavePair::pendingSuffix(),
                                SavePair::settingsName() + SavePair::pendingSuffix(), SavePair::markerName(),
                                PlayerFolder::questionsName(), PlayerFolder::gameIdName()});
    // Sound is first needed when the title period is over: it is made ready after the first
    // frame, so as not to hold the window back, or after half a second if none is painted.
    connect(View, &StageView::firstFramePainted, this, &TForm1::PrepareSound);
    QTimer::singleShot(500, this, &TForm1::PrepareSound);

    // The fireflies before the title word is laid on them below.
    CreateHotaru();
    // The built-in questions, then the player's, which are numbered after them.
    Catalogue.FillCatalogue();
    Catalogue.LoadTuikaMondai(playerFolder.questionsFile(),
                              Folda + QStringLiteral("Data/tuikamondai.txt"), services.dialogs);
    // None of the player's questions has been asked yet.
    Play->TuikaLoaded();

    Play->ReadRecord();
    // Above the fireflies, which were made after the title picture and the credit.
    Play->StartTitle();
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    // Answers another program's lock kept out get a last, bounded wait: the window closes anyway.
    History->flush(HistoryStore::ClosingWaitMs);
    event->accept();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) Play->pause();
    QWidget::changeEvent(event);
}

void TForm1::hideEvent(QHideEvent* event) {
    // Coming back, the panel is there: the child finds their place before the time runs again.
    Play->pause();
    QWidget::hideEvent(event);
}

void TForm1::CreateHotaru() {
    // Every body and every light shares the template's picture data.
    Hotarus.create(*Scene, services.animations, Image1->picture(), Image2->picture(), this);
    for (Hotaru* h : Hotarus)
        connect(h->RectHotaru, &Control::mousePressed, this, &TForm1::HotaruMouseDown);
    Hotarus.chainLegs([this] { return Play->legsChain(); }, [this] { return Layout(); }, services.random);
}

HotaruLayout TForm1::Layout() const {
    return {ClientWidth, ClientHeight, Rectangle3->positionY()};
}

// ---- the handlers ----

void TForm1::BtnShutudaiClick() {
    Play->Shutudai();
}

void TForm1::HotaruMouseDown(Control* Sender, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
    const int f = Sender->tag();
    if (f < 0 || f >= HotaruCount) return;
    // The press as a point of the stage.
    const RectangleControl* frame = Hotarus[f].RectHotaru;
    Play->PressFirefly(f, frame->positionX() + X, frame->positionY() + Y);
}

void TForm1::BtnUndoClick() {
    Play->Undo();
}

void TForm1::BtnHintClick() {
    Play->Hint();
}

void TForm1::Timer1Timer() {
    Play->Tick();
}

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    Play->CloseQuery();
}

void TForm1::SaveForSessionEnd() {
    // A close already under way saves by itself.
    if (Play->GameSaving) return;
    // The session may end without a close: answers a lock kept out get their wait now.
    History->flush(HistoryStore::ClosingWaitMs);
    Play->SaveForSessionEnd();
}
