/*
 * Splits CSV text in a single pass over its characters, carrying the quote state and the
 * unfinished row along; malformed quoting is accepted without an error.
 */
#include "tools/typeset/csv_reader.h"

namespace lumara::typeset {

QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Tells an empty line, which is skipped, from a line holding only "", which gives one empty
    // field.
    bool fieldStarted = false;
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;

    const auto endRow = [&] {
        if (fieldStarted || !row.isEmpty()) {
            row << field;
            rows << row;
        }
        row.clear();
        field.clear();
        fieldStarted = false;
    };

    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            fieldStarted = true;
        } else if (c == u'\n' || c == u'\r') {
            // In a CR LF pair the second call finds nothing pending and adds no row.
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Keeps a last line that has no line break.
    endRow();
    return rows;
}

} // namespace lumara::typeset
