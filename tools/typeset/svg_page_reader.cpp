#include "tools/typeset/svg_page_reader.h"

#include "tools/typeset/typeset_error.h"

#include <QXmlStreamReader>

namespace lumara::typeset {

PageImageContent readPageImage(const QByteArray &svg, const QString &source)
{
    PageImageContent content;
    QXmlStreamReader xml(svg);
    QList<QByteArray> classStack; // the innermost group class around each open element
    QList<QByteArray> references;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            classStack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        QByteArray groupClass = classStack.isEmpty() ? QByteArray() : classStack.last();
        if (xml.name() == u"svg") {
            const QStringList viewBox = attributes.value(QStringLiteral("viewBox")).toString().split(u' ');
            if (viewBox.size() == 4) {
                content.width = viewBox.at(2).toDouble();
                content.height = viewBox.at(3).toDouble();
            }
        } else if (xml.name() == u"g" && attributes.hasAttribute(QStringLiteral("class"))) {
            groupClass = attributes.value(QStringLiteral("class")).toUtf8();
            if (!content.uses.contains(groupClass)) {
                content.classes << groupClass;
                content.uses.insert(groupClass, {});
            }
        } else if (xml.name() == u"use") {
            const QByteArray href = attributes.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")).toUtf8();
            const QByteArray id = href.startsWith('#') ? href.mid(1) : href;
            references << id;
            if (!groupClass.isEmpty())
                content.uses[groupClass] << id;
        }
        if (attributes.hasAttribute(QStringLiteral("id")))
            content.definedIds.insert(attributes.value(QStringLiteral("id")).toUtf8());
        classStack << groupClass;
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
