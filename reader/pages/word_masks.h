#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

namespace lumara {

// The words covered on the pages while the reader tests itself on them: for each page, the
// boxes of its hidden words in the page's reference units (1000 wide, the page images'
// viewBox), covered in one colour (the page's background, so that nothing of them shows).
// Whoever decides which words are hidden sets them here; the mask layer of every page item
// paints them and repaints on changed().
class WordMasks : public QObject {
    Q_OBJECT

signals:
    void changed();

public:
    static constexpr double kReferenceWidth = 1000.0;
    using HiddenBoxes = std::function<QList<QRect>(int pageIndex)>;

    explicit WordMasks(QObject *parent = nullptr);

    // Covers on each page the boxes `hidden` gives for it, in `colour`; `hidden` is asked
    // again at every paint, so a change of what it gives needs only refresh().
    void cover(HiddenBoxes hidden, const QColor &colour);
    void setColour(const QColor &colour);
    // Covers nothing any more.
    void uncover();
    // What is hidden changed: every layer paints again.
    void refresh();

    bool covering() const { return bool(_hidden); }
    QColor colour() const { return _colour; }
    // The boxes hidden on the page (0..603); none when nothing is covered.
    QList<QRect> hiddenBoxes(int pageIndex) const;

private:
    HiddenBoxes _hidden;
    QColor _colour;
};

} // namespace lumara
