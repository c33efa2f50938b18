#include "settings/settings_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr Pace Paces[] = {Pace::Normal, Pace::Slow, Pace::Slower, Pace::Untimed};

int indexOf(Pace pace) {
    return static_cast<int>(std::find(std::begin(Paces), std::end(Paces), pace) - std::begin(Paces));
}

// A short line beside a choice, smaller and softer than the choice itself. On one line: Qt
// would break Japanese anywhere, even inside a word.
QLabel* explanation(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setPixelSize(14);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { color: #4A4A4A; }"));
    return l;
}

} // namespace

SettingsWindow::SettingsWindow(QCheckBox* soundBox, QWidget* parent) : QDialog(parent), m_soundBox(soundBox) {
    setWindowTitle(QStringLiteral("せってい"));
    setAccessibleName(QStringLiteral("せってい"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    // The stage-3 shortening cuts the time a little more with each right answer; the slower
    // paces say "about".
    const struct {
        QString label, line, name;
    } paces[] = {
        {QStringLiteral("ふつう"), QStringLiteral("1もじ 5びょう。ステージ3から みじかく なります"),
         QStringLiteral("じかん ふつう")},
        {QStringLiteral("ゆっくり"), QStringLiteral("1もじ 10びょうくらい。ふつうの 2ばいです"),
         QStringLiteral("じかん ゆっくり")},
        {QStringLiteral("とてもゆっくり"), QStringLiteral("1もじ 20びょうくらい。ふつうの 4ばいです"),
         QStringLiteral("じかん とてもゆっくり")},
        {QStringLiteral("じかんなし"), QStringLiteral("じかんを きにせず あそべます"),
         QStringLiteral("じかん なし")},
    };
    auto* paceBox = new QGroupBox(QStringLiteral("1もじの じかん"));
    auto* paceLayout = new QGridLayout(paceBox);
    paceLayout->setHorizontalSpacing(16);
    for (int i = 0; i < 4; ++i) {
        m_pace[i] = new QRadioButton(paces[i].label);
        m_pace[i]->setAccessibleName(paces[i].name);
        m_pace[i]->setAccessibleDescription(paces[i].line);
        paceLayout->addWidget(m_pace[i], i, 0);
        paceLayout->addWidget(explanation(paces[i].line), i, 1);
        connect(m_pace[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) change();
        });
    }
    paceLayout->setColumnStretch(1, 1);
    layout->addWidget(paceBox);

    auto* motionBox = new QGroupBox(QStringLiteral("ほたる"));
    auto* motionLayout = new QGridLayout(motionBox);
    motionLayout->setHorizontalSpacing(16);
    m_still = new QCheckBox(QStringLiteral("ほたるを とめる"));
    const QString stillLine = QStringLiteral("ほたるが とびまわらず、ひかりも ちらちら しなく なります");
    m_still->setAccessibleName(QStringLiteral("ほたるを とめる"));
    m_still->setAccessibleDescription(stillLine);
    motionLayout->addWidget(m_still, 0, 0);
    motionLayout->addWidget(explanation(stillLine), 0, 1);
    motionLayout->setColumnStretch(1, 1);
    connect(m_still, &QCheckBox::toggled, this, &SettingsWindow::change);
    layout->addWidget(motionBox);

    auto* soundGroup = new QGroupBox(QStringLiteral("おとの おおきさ"));
    auto* grid = new QGridLayout(soundGroup);
    m_speech = addVolume(grid, 0, QStringLiteral("こえ"), QStringLiteral("こえの おおきさ"));
    m_effects = addVolume(grid, 1, QStringLiteral("こうかおん"), QStringLiteral("こうかおんの おおきさ"));
    m_soundOff = explanation(QStringLiteral("サウンドが オフなので、いまは うごかせません"));
    // Its room kept while hidden: the window does not jump when the box is ticked.
    QSizePolicy keep = m_soundOff->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_soundOff->setSizePolicy(keep);
    grid->addWidget(m_soundOff, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(soundGroup);
    // The lines and sliders of the three groups start at one edge.
    const int choiceWidth =
        std::max(m_pace[indexOf(Pace::Slower)]->sizeHint().width(), m_still->sizeHint().width());
    for (QGridLayout* g : {paceLayout, motionLayout, grid})
        g->setColumnMinimumWidth(0, choiceWidth);

    m_saveFailed = new QLabel(QStringLiteral(
        "せっていを ほぞん できませんでした。\nつぎに はじめる ときは、まえの せっていに もどります。"));
    m_saveFailed->setStyleSheet(QStringLiteral("QLabel { color: #B00020; }"));
    m_saveFailed->setVisible(false);
    layout->addWidget(m_saveFailed);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_close = new QPushButton(QStringLiteral("とじる"));
    m_close->setAccessibleName(QStringLiteral("とじる"));
    m_close->setAccessibleDescription(QStringLiteral("Esc キーでもおせます"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (m_soundBox) connect(m_soundBox, &QCheckBox::toggled, this, &SettingsWindow::followSound);
    setSettings(m_settings);
}

QSlider* SettingsWindow::addVolume(QGridLayout* grid, int row, const QString& label, const QString& name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setSingleStep(5);
    slider->setPageStep(20);
    slider->setMinimumWidth(220);
    slider->setAccessibleName(name);
    auto* value = new QLabel;
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
    auto* title = new QLabel(label);
    title->setBuddy(slider);
    grid->addWidget(title, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(value, row, 2);
    connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    connect(slider, &QSlider::valueChanged, this, &SettingsWindow::change);
    value->setNum(slider->value());
    return slider;
}

QRadioButton* SettingsWindow::paceButton(Pace pace) const {
    return m_pace[indexOf(pace)];
}

void SettingsWindow::setSettings(const PlaySettings& settings) {
    m_showing = true;
    m_pace[indexOf(settings.pace)]->setChecked(true);
    m_still->setChecked(settings.stillFireflies);
    m_speech->setValue(settings.speechVolume);
    m_effects->setValue(settings.effectsVolume);
    m_showing = false;
    m_settings = settings;
    followSound();
}

void SettingsWindow::showSaveFailed(bool failed) {
    m_saveFailed->setVisible(failed);
}

void SettingsWindow::followSound() {
    const bool on = !m_soundBox || m_soundBox->isChecked();
    m_speech->setEnabled(on);
    m_effects->setEnabled(on);
    m_soundOff->setVisible(!on);
}

void SettingsWindow::change() {
    if (m_showing) return;
    PlaySettings s;
    for (int i = 0; i < 4; ++i)
        if (m_pace[i]->isChecked()) s.pace = Paces[i];
    s.stillFireflies = m_still->isChecked();
    s.speechVolume = m_speech->value();
    s.effectsVolume = m_effects->value();
    if (s == m_settings) return;
    m_settings = s;
    emit settingsChanged(s);
}
