#pragma once

#include <QString>
#include <QStringList>

namespace lumara::typeset {

struct TypesetOptions {
    QString sourceDir;
    QString outDir;
    QStringList readings; // reading ids; all five when empty
    int firstPage = 1;
    int lastPage = 604;
};

// Writes OUT/<reading>/<page>.svg for the chosen readings and pages, and OUT/db/<page> for
// "hafs". Readings are set in parallel, then pages are written in parallel. Throws
// TypesetError on the first failure.
void typesetAssets(const TypesetOptions &options);

} // namespace lumara::typeset
