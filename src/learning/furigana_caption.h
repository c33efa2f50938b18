#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class LabelControl;

// Small kana over each run of kanji of the game's written form, in its colour and glow, drawn
// in the few pixels between the written form and the picture above it, never over the picture.
class FuriganaCaption : public QObject {
    Q_OBJECT
public:
    static constexpr float FontSize = 10;

    // `furiganaOnShow` gives the annotated written form (鬼{おに}に金棒{かなぼう}) of the question
    // on show, or nothing.
    FuriganaCaption(LabelControl* writtenForm, std::function<QString()> furiganaOnShow, QObject* parent = nullptr);

    void setShown(bool on);
    bool isShown() const { return m_shown; }
    // The readings on show, each over its kanji.
    const QList<LabelControl*>& readings() const { return m_readings; }

private:
    void arrange();

    QPointer<LabelControl> m_writtenForm;
    std::function<QString()> m_furiganaOnShow;
    QList<LabelControl*> m_readings; // children of the written form
    bool m_shown = true;
};
