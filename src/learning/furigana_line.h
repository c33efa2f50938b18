#pragma once
#include <QColor>
#include <QList>
#include <QWidget>

#include "text/furigana.h"

class FuriganaLayout;

// A saying's written form with its readings small over the kanji, as a child's dictionary
// prints it: the collection's entry starts with it.
class FuriganaLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int WrittenSize = 22;
    static constexpr int ReadingSize = 11;

    explicit FuriganaLine(QWidget* parent = nullptr);
    ~FuriganaLine() override;

    // Annotated (鬼{おに}に金棒{かなぼう}) or plain: a plain one is shown without readings.
    void setAnnotated(const QString& annotated);
    QString written() const { return Furigana::written(m_runs); }
    void setReadingColor(QColor c);

    // Where its letters and readings are, from the widget's left edge.
    FuriganaLayout lineLayout() const;
    QFont writtenFont() const;
    QFont readingFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<Furigana::Run> m_runs;
    QColor m_readingColor;
};
