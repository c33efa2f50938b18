#pragma once
#include "game/play_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QWidget;
class SettingsWindow;
class SoundEffects;
class Speech;

// The settings button on the game: it opens the settings window over the game (one at a time),
// keeps each change in the settings file at once and hands the volumes to speech and effects.
// What the play makes of pace and motion is told by settingsChanged.
class SettingsLauncher : public QObject {
    Q_OBJECT
public:
    // `settingsPath` is the player's Settei.ini; `settings` what was read from it at start.
    SettingsLauncher(QAbstractButton* button, QCheckBox* soundBox, QString settingsPath,
                     const PlaySettings& settings, Speech& speech, SoundEffects& effects, QWidget* owner,
                     QObject* parent = nullptr);

    const PlaySettings& settings() const { return m_settings; }
    void open();
    SettingsWindow* window() const; // null until first opened

signals:
    void settingsChanged(const PlaySettings& settings);
    // The window came up, and went again.
    void opened();
    void closed();

private:
    void change(const PlaySettings& settings);
    void applyVolumes();

    QPointer<QCheckBox> m_soundBox;
    QString m_path;
    PlaySettings m_settings;
    Speech& m_speech;
    SoundEffects& m_effects;
    QPointer<QWidget> m_owner;
    QPointer<SettingsWindow> m_window;
    bool m_saveFailed = false;
};
