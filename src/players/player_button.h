#pragma once
#include "players/player_mark.h"

#include <QFont>
#include <QPushButton>

// The small button on the game that shows who is playing and opens the list of players. Its
// face is painted live, since it shows a name: in the slate of the せってい button beside it,
// with the player's mark at the left.
class PlayerButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int Width = 144;
    static constexpr int Height = 28;

    explicit PlayerButton(QWidget* parent = nullptr);
    void setPlayer(const QString& name, PlayerMark mark);
    const QString& playerName() const { return m_name; }
    PlayerMark playerMark() const { return m_mark; }

    // Where the name is drawn, inside the face and right of the mark.
    static QRectF nameBox();
    static QRectF markBox();
    // The letters as large as fits the box; a name still too wide at the smallest is cut after a
    // whole letter, never inside one.
    struct FittedName {
        QFont font;
        QString text;
    };
    static FittedName fitName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    PlayerMark m_mark = PlayerMark::RedStar;
};
