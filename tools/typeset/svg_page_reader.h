#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace lumara::typeset {

// One <use> inside a group, in the group's outline units (a word's group translates its
// uses to the word's place). The bars of lengthened joins are a <path> of the group and
// draw no glyph of the text: they lie between the letters of their words.
struct PlacedUse {
    QByteArray id;
    double x = 0;
    double y = 0;
};

// One classed group "<g class=.. transform="matrix(s 0 0 s X Y)">": a point (u, v) of its
// uses lands on the page at (originX + scale * u, baseline + scale * v).
struct DrawnGroup {
    QByteArray groupClass;
    double scale = 1;
    double originX = 0;
    double baseline = 0;
    std::vector<PlacedUse> uses; // document order
};

// What a page image draws, read back from its SVG text: for each group class (see
// verseGroupClass) the ids its glyph <use> elements place, in document order (bars
// left out), every classed group with its placement, and the page's defined ids and size.
struct PageImageContent {
    QList<QByteArray> classes;                 // group classes in order of first appearance
    QHash<QByteArray, QList<QByteArray>> uses; // class -> placed glyph ids
    std::vector<DrawnGroup> groups;            // document order
    QSet<QByteArray> definedIds;
    QList<QByteArray> undefinedReferences; // hrefs that name no defined id
    double width = 0;                      // from the viewBox
    double height = 0;
};

// The SVG text of a page image file, which may be stored gzip-compressed; throws
// TypesetError naming `source` when compressed data is damaged.
QByteArray pageImageText(const QByteArray &fileContent, const QString &source);

// Parses an SVG page image, plain or gzip-compressed; throws TypesetError naming `source`
// when it is not well-formed.
PageImageContent readPageImage(const QByteArray &svg, const QString &source);

} // namespace lumara::typeset
