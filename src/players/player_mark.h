#pragma once
#include <QList>
#include <QString>

class QPainter;
class QRectF;

// A colour with a shape, so that a child who cannot read names yet still finds their own. No two
// share a shape or a colour, so that none depends on telling colours apart.
enum class PlayerMark { RedStar, BlueCircle, GreenTriangle, OrangeDiamond, PinkHeart, PurpleSquare };

namespace PlayerMarks {

QList<PlayerMark> all();
// What a screen reader says, in kana.
QString spokenName(PlayerMark mark);
// The word kept in the players file.
QString key(PlayerMark mark);
// False when `key` names no mark.
bool fromKey(const QString& key, PlayerMark& mark);
// The same picture everywhere: centred in `box`, as large as fits.
void draw(QPainter& painter, const QRectF& box, PlayerMark mark);

} // namespace PlayerMarks
