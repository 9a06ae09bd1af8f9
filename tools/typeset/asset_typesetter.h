#pragma once

#include "tools/typeset/page_composer.h"
#include "tools/typeset/reading_source.h"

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

// How the build sets a reading: hafs on its printed lines where they are known, shubah on
// the same lines where its verses have as many words, every other line by the rule.
ComposerOptions composerOptions(const QString &sourceDir, const ReadingSource &reading);

// Writes OUT/<reading>/<page>.svg for the chosen readings and pages, OUT/db/<page> for
// "hafs", and OUT/frame.svg, the border common to most pages. Readings are set in parallel, then pages are written in
// parallel. Throws TypesetError on the first failure.
void typesetAssets(const TypesetOptions &options);

} // namespace lumara::typeset
