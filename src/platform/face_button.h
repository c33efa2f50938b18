#pragma once
#include <QImage>
#include <QPushButton>

// A push button whose whole face is a picture; greyed out when disabled.
class FaceButton : public QPushButton {
    Q_OBJECT
public:
    explicit FaceButton(QWidget* parent = nullptr);
    void setFace(const QImage& face);
    const QImage& face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_face;
    QImage m_disabledFace;
};
