/*
 * Turns the SVG text of a page image back into the groups and glyph uses it draws. The text first
 * passes through the gzip step, then one forward walk over the XML fills the result. Two stacks,
 * one entry per open element, carry the enclosing classed group and the summed horizontal offset
 * down to the uses. References are checked against the defined ids once the whole document has
 * parsed.
 */
#include "tools/typeset/svg_page_reader.h"

#include "tools/typeset/gzip_compression.h"
#include "tools/typeset/typeset_error.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace lumara::typeset {

namespace {

// The six numbers of a "matrix(a b c d e f)" transform; empty when it is not one.
QList<double> matrixOf(const QString &transform)
{
    // The anchors make the matrix the entire attribute: a list of several transforms does not
    // match and yields an empty list, as does a field that is no number or a count other than six.
    static const QRegularExpression matrix(QStringLiteral("^\\s*matrix\\(([^)]*)\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QRegularExpressionMatch match = matrix.match(transform);
    if (!match.hasMatch())
        return {};
    QList<double> numbers;
    for (const QString &field : match.captured(1).split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers << field.toDouble(&ok);
        if (!ok)
            return {};
    }
    return numbers.size() == 6 ? numbers : QList<double> {};
}

// The horizontal offset of a "translate(x)" or "translate(x y)" transform; 0 otherwise.
double translationOf(const QString &transform)
{
    // Only the first number is captured, so "translate(12 5)" gives 12 and the vertical part is
    // dropped.
    static const QRegularExpression translate(QStringLiteral("^\\s*translate\\(\\s*([-0-9.eE]+)"));
    const QRegularExpressionMatch match = translate.match(transform);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace

QByteArray pageImageText(const QByteArray &fileContent, const QString &source)
{
    try {
        return gzipDecompressed(fileContent);
    } catch (const TypesetError &error) {
        // The decompressor is not given the file's name, so its message is rethrown with `source`
        // in front.
        throw TypesetError(QStringLiteral("%1: %2").arg(source, QString::fromUtf8(error.what())));
    }
}

PageImageContent readPageImage(const QByteArray &svg, const QString &source)
{
    const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
    PageImageContent content;
    QXmlStreamReader xml(pageImageText(svg, source));
    // The innermost classed group around each open element, as an index into content.groups
    // (-1 outside any).
    QList<qsizetype> groupStack;
    // Inside a classed group, each word stands in a group translated to the word's place: the
    // offsets of the open elements, in the classed group's units.
    QList<double> offsetStack;
    QList<QByteArray> references;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Self-closing elements also produce an end token, so each pop here matches one push made
        // at the bottom of the loop. A start element that skipped the push would unbalance both
        // stacks.
        if (token == QXmlStreamReader::EndElement) {
            groupStack.removeLast();
            offsetStack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        qsizetype group = groupStack.isEmpty() ? -1 : groupStack.last();
        double offset = offsetStack.isEmpty() ? 0.0 : offsetStack.last();
        if (xml.name() == u"svg") {
            const QStringList viewBox = attributes.value(QStringLiteral("viewBox")).toString().split(u' ');
            if (viewBox.size() == 4) {
                content.width = viewBox.at(2).toDouble();
                content.height = viewBox.at(3).toDouble();
            }
        } else if (xml.name() == u"g" && attributes.hasAttribute(QStringLiteral("class"))) {
            // A group without a usable matrix keeps the defaults, scale 1 at origin 0. With
            // "matrix(0.5 0 0 0.5 100 200)", a use at x = 40 lands at 100 + 0.5 * 40 = 120 on the
            // page.
            DrawnGroup drawn;
            drawn.groupClass = attributes.value(QStringLiteral("class")).toUtf8();
            const QList<double> m = matrixOf(attributes.value(QStringLiteral("transform")).toString());
            if (!m.isEmpty()) {
                drawn.scale = m.at(0);
                drawn.originX = m.at(4);
                drawn.baseline = m.at(5);
            }
            // A class can return in a later group, as when a verse runs over two lines. It is
            // listed once and its ids accumulate, while each group keeps its own entry in
            // `groups`.
            if (!content.uses.contains(drawn.groupClass)) {
                content.classes << drawn.groupClass;
                content.uses.insert(drawn.groupClass, {});
            }
            // An index stays valid when the vector grows and reallocates, which a pointer to the
            // group would not.
            group = qsizetype(content.groups.size());
            content.groups.push_back(std::move(drawn));
            offset = 0;
        } else if (xml.name() == u"g" && group >= 0) {
            // Nested offsets add up: 100 inside 20 gives 120. The sum ends with this element,
            // since its siblings start again from the parent's entry.
            offset += translationOf(attributes.value(QStringLiteral("transform")).toString());
        } else if (xml.name() == u"use") {
            // Plain href as written now; xlink:href as in images written before.
            const QByteArray href =
                (attributes.hasAttribute(QStringLiteral("href")) ? attributes.value(QStringLiteral("href"))
                                                                 : attributes.value(xlink, QStringLiteral("href")))
                    .toUtf8();
            PlacedUse use;
            use.id = href.startsWith('#') ? href.mid(1) : href;
            // Recorded even outside a classed group, so such a use still takes part in the check
            // for undefined ids.
            references << use.id;
            // The page writer omits a coordinate that is 0, and a missing attribute converts to 0
            // here.
            use.x = offset + attributes.value(QStringLiteral("x")).toDouble();
            use.y = attributes.value(QStringLiteral("y")).toDouble();
            if (group >= 0) {
                DrawnGroup &drawn = content.groups[std::size_t(group)];
                content.uses[drawn.groupClass] << use.id;
                drawn.uses.push_back(std::move(use));
            }
        }
        // Ids are gathered from every kind of element, not just paths.
        if (attributes.hasAttribute(QStringLiteral("id")))
            content.definedIds.insert(attributes.value(QStringLiteral("id")).toUtf8());
        groupStack << group;
        offsetStack << offset;
    }
    // A parse error also ends the loop, so it has to be told apart from a normal end before the
    // content is used.
    if (xml.hasError())
        throw TypesetError(QStringLiteral("%1: not well-formed SVG: %2").arg(source, xml.errorString()));
    // Checked last because an id may be defined after the use that names it. An undefined id is
    // listed once per use, so it can repeat.
    for (const QByteArray &id : references) {
        if (!content.definedIds.contains(id))
            content.undefinedReferences << id;
    }
    return content;
}

} // namespace lumara::typeset
