#pragma once
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

// The view that shows the game's scene. The background picture is scaled once, when it is set,
// and drawn from the background cache; antialiasing stays off for speed.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit StageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    void setBackgroundPicture(const QImage& picture);
    // False, and the background unchanged, when the file cannot be read.
    bool loadBackgroundPicture(const QString& path);
    const QImage& backgroundPicture() const { return m_picture; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QImage m_picture;
    QPixmap m_scaled;
};
