#pragma once
#include <QObject>
#include <functional>

class QWidget;

// The keys that rest and go on: Pause wherever it is typed, and Escape while the game itself is
// played (a round pushed over it takes Escape to end itself). It takes the keys in a widget and
// in its window, as keyboard play does; neither key is a letter, so keyboard play never sees them
// as one.
class PauseKeys : public QObject {
    Q_OBJECT
public:
    // `escapeRests` says whether Escape is this one's now.
    PauseKeys(QWidget& view, std::function<bool()> escapeRests, QObject* parent = nullptr);

signals:
    void toggleRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_view;
    std::function<bool()> m_escapeRests;
};
