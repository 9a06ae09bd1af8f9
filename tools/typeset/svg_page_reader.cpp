#include "tools/typeset/svg_page_reader.h"

#include "tools/typeset/typeset_error.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zlib.h>

namespace lumara::typeset {

namespace {

// The six numbers of a "matrix(a b c d e f)" transform; empty when it is not one.
QList<double> matrixOf(const QString &transform)
{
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
    return numbers.size() == 6 ? numbers : QList<double>{};
}

} // namespace

QByteArray pageImageText(const QByteArray &fileContent, const QString &source)
{
    if (!fileContent.startsWith("\x1f\x8b"))
        return fileContent;
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip wrapper, not a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw TypesetError(QStringLiteral("%1: cannot start decompressing").arg(source));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(fileContent.constData()));
    stream.avail_in = uInt(fileContent.size());
    QByteArray text;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the data ends before the compressed stream does
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw TypesetError(QStringLiteral("%1: damaged gzip data").arg(source));
    return text;
}

PageImageContent readPageImage(const QByteArray &svg, const QString &source)
{
    const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
    PageImageContent content;
    QXmlStreamReader xml(pageImageText(svg, source));
    // The innermost classed group around each open element, as an index into content.groups
    // (-1 outside any).
    QList<qsizetype> groupStack;
    QList<QByteArray> references;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            groupStack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        qsizetype group = groupStack.isEmpty() ? -1 : groupStack.last();
        if (xml.name() == u"svg") {
            const QStringList viewBox = attributes.value(QStringLiteral("viewBox")).toString().split(u' ');
            if (viewBox.size() == 4) {
                content.width = viewBox.at(2).toDouble();
                content.height = viewBox.at(3).toDouble();
            }
        } else if (xml.name() == u"g" && attributes.hasAttribute(QStringLiteral("class"))) {
            DrawnGroup drawn;
            drawn.groupClass = attributes.value(QStringLiteral("class")).toUtf8();
            const QList<double> m = matrixOf(attributes.value(QStringLiteral("transform")).toString());
            if (!m.isEmpty()) {
                drawn.scale = m.at(0);
                drawn.originX = m.at(4);
                drawn.baseline = m.at(5);
            }
            if (!content.uses.contains(drawn.groupClass)) {
                content.classes << drawn.groupClass;
                content.uses.insert(drawn.groupClass, {});
            }
            group = qsizetype(content.groups.size());
            content.groups.push_back(std::move(drawn));
        } else if (xml.name() == u"use") {
            const QByteArray href = attributes.value(xlink, QStringLiteral("href")).toUtf8();
            PlacedUse use;
            use.id = href.startsWith('#') ? href.mid(1) : href;
            references << use.id;
            use.elongation = attributes.hasAttribute(QStringLiteral("transform"));
            if (use.elongation) {
                const QList<double> m = matrixOf(attributes.value(QStringLiteral("transform")).toString());
                if (!m.isEmpty()) {
                    use.stretch = m.at(0);
                    use.x = m.at(4);
                    use.y = m.at(5);
                }
            } else {
                use.x = attributes.value(QStringLiteral("x")).toDouble();
                use.y = attributes.value(QStringLiteral("y")).toDouble();
            }
            if (group >= 0) {
                DrawnGroup &drawn = content.groups[std::size_t(group)];
                if (!use.elongation)
                    content.uses[drawn.groupClass] << use.id;
                drawn.uses.push_back(std::move(use));
            }
        }
        if (attributes.hasAttribute(QStringLiteral("id")))
            content.definedIds.insert(attributes.value(QStringLiteral("id")).toUtf8());
        groupStack << group;
    }
    if (xml.hasError())
        throw TypesetError(QStringLiteral("%1: not well-formed SVG: %2").arg(source, xml.errorString()));
    for (const QByteArray &id : references) {
        if (!content.definedIds.contains(id))
            content.undefinedReferences << id;
    }
    return content;
}

} // namespace lumara::typeset
