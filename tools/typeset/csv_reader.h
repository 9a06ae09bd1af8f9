#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace lumara::typeset {

// Splits comma-separated text with double-quoted fields ("" inside quotes is a quote) into
// rows of fields. A leading byte-order mark is dropped; empty lines are skipped.
QList<QStringList> parseCsv(const QString &text);

} // namespace lumara::typeset
