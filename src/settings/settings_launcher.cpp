#include "settings/settings_launcher.h"

#include "platform/sound_effects.h"
#include "platform/speech.h"
#include "platform/window_centring.h"
#include "save/play_settings_file.h"
#include "settings/settings_window.h"

#include <QAbstractButton>
#include <QCheckBox>

SettingsLauncher::SettingsLauncher(QAbstractButton* button, QCheckBox* soundBox, QString settingsPath,
                                   const PlaySettings& settings, Speech& speech, SoundEffects& effects,
                                   QWidget* owner, QObject* parent)
    : QObject(parent), m_soundBox(soundBox), m_path(std::move(settingsPath)), m_settings(settings),
      m_speech(speech), m_effects(effects), m_owner(owner) {
    connect(button, &QAbstractButton::clicked, this, &SettingsLauncher::open);
    applyVolumes();
}

void SettingsLauncher::open() {
    if (!m_window) {
        m_window = new SettingsWindow(m_soundBox, m_owner);
        connect(m_window, &SettingsWindow::settingsChanged, this, &SettingsLauncher::change);
        connect(m_window, &QDialog::finished, this, &SettingsLauncher::closed);
    }
    if (m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window->setSettings(m_settings);
    m_window->showSaveFailed(m_saveFailed);
    if (m_owner) WindowCentring::centreOver(m_window, m_owner);
    // Modal to the game only, and without a loop of its own: the game's timer and animations run
    // on, but no press reaches the stage while the child moves a slider over it.
    emit opened();
    m_window->open();
}

void SettingsLauncher::change(const PlaySettings& settings) {
    m_settings = settings;
    applyVolumes();
    // Kept at once: a later failure of the game's save loses nothing chosen here. A failed write
    // is said in the window itself, not in a box, and the game plays on with the choice.
    m_saveFailed = !PlaySettingsFile(m_path).save(settings);
    if (m_window) m_window->showSaveFailed(m_saveFailed);
    emit settingsChanged(settings);
}

void SettingsLauncher::applyVolumes() {
    m_speech.setVolume(m_settings.speechVolume);
    m_effects.setVolume(m_settings.effectsVolume);
}

SettingsWindow* SettingsLauncher::window() const {
    return m_window;
}
