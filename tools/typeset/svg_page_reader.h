#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace lumara::typeset {

// What a page image draws, read back from its SVG text: for each group class (see
// verseGroupClass) the ids its <use> elements place, in document order, and the pages'
// defined ids and size.
struct PageImageContent {
    QList<QByteArray> classes;                 // group classes in order of first appearance
    QHash<QByteArray, QList<QByteArray>> uses; // class -> placed ids
    QSet<QByteArray> definedIds;
    QList<QByteArray> undefinedReferences;     // hrefs that name no defined id
    double width = 0;                          // from the viewBox
    double height = 0;
};

// Parses an SVG page image; throws TypesetError naming `source` when it is not well-formed.
PageImageContent readPageImage(const QByteArray &svg, const QString &source);

} // namespace lumara::typeset
