#pragma once
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <vector>

class Control;
class QPainter;

// What lies under the stage's moving items and keeps still from frame to frame: the background
// picture and the controls given to it, composed into one opaque picture at the device pixel
// ratio when one of them changes, so that a frame starts from one copy of it instead of drawing
// each of them again. The scene no longer paints the given controls; they keep their geometry,
// properties and hit-testing, and every change of them repaints the part of the stage they
// cover. The backdrop lies below every item of the scene: give it only controls that lie below
// everything they overlap.
class Backdrop {
public:
    // A top-level control of the scene, with its descendant controls. Controls given later lie
    // above those given earlier at the same z value, as the scene stacks them.
    void add(Control* control);
    bool isEmpty() const { return m_roots.empty(); }

    // Called by a given control, or one of its descendants, when what it shows or where changes.
    void changed(Control* control);

    // The backdrop over `background` (the stage's picture, scaled to the scene at the device
    // pixel ratio), composed again where it is out of date. `like` is the painter the stage is
    // painted with: the controls are drawn with its font and hints, as the scene would.
    const QImage& picture(const QPixmap& background, const QPainter& like);

    // How many times the picture was composed, wholly or in part; for tests.
    int compositions() const { return m_compositions; }

private:
    struct Root {
        QPointer<Control> control; // gone with the scene that owns it
        QRectF drawn; // the scene area it was last composed over, empty while hidden
    };

    void compose(const QRect& area, const QPixmap& background, const QPainter& like);

    std::vector<Root> m_roots;
    QImage m_picture;
    qint64 m_background = 0; // cacheKey of the background m_picture was composed on
    QRectF m_stale;          // scene area to compose again
    int m_compositions = 0;
};
