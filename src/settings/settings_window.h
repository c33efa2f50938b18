#pragma once
#include "game/play_settings.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// The player's settings as a child reads them: the time each letter is given, whether the
// fireflies keep still, and how loud speech and the effects are. Each change is told at once;
// the window keeps nothing on disk itself. The volumes follow the game's sound box, which stays
// the one switch for all sound: while it is off they show but cannot be moved.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(QCheckBox* soundBox, QWidget* parent = nullptr);

    // Shows `settings` without telling them as a change.
    void setSettings(const PlaySettings& settings);
    const PlaySettings& settings() const { return m_settings; }
    // A line under the controls while the last change could not be kept.
    void showSaveFailed(bool failed);

    QRadioButton* paceButton(Pace pace) const;
    QCheckBox* stillBox() const { return m_still; }
    QSlider* speechSlider() const { return m_speech; }
    QSlider* effectsSlider() const { return m_effects; }
    QLabel* saveFailedLine() const { return m_saveFailed; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void settingsChanged(const PlaySettings& settings);

private:
    QSlider* addVolume(class QGridLayout* grid, int row, const QString& label, const QString& name);
    void followSound();
    void change();

    PlaySettings m_settings;
    bool m_showing = false; // setSettings is filling the controls in
    QPointer<QCheckBox> m_soundBox;
    QRadioButton* m_pace[4] = {};
    QCheckBox* m_still = nullptr;
    QSlider* m_speech = nullptr;
    QSlider* m_effects = nullptr;
    QLabel* m_soundOff = nullptr;
    QLabel* m_saveFailed = nullptr;
    QPushButton* m_close = nullptr;
};
