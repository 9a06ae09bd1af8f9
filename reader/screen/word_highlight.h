#pragma once

#include <QList>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>

namespace lumara {

// Marks words on a page image, over the layer that covers exactly the image: the boxes are in
// the page's reference units (1000 wide) and scale with the image. Day and night have their
// own colour; fade() lets the marks go in a short fade and then deletes the layer.
class WordHighlight : public QWidget {
    Q_OBJECT

public:
    static constexpr double kReferenceWidth = 1000.0;
    static constexpr int kFadeMilliseconds = 400;

    WordHighlight(QWidget *pageLayer, int pageIndex, QList<QRect> boxes, bool night);

    int pageIndex() const { return _pageIndex; }
    const QList<QRect> &boxes() const { return _boxes; }
    bool night() const { return _night; }
    // The colour of the marks, by day or at night.
    static QColor colour(bool night);
    void fade();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int _pageIndex;
    QList<QRect> _boxes;
    bool _night;
    double _opacity = 1.0;
    QVariantAnimation _fade;
};

} // namespace lumara
