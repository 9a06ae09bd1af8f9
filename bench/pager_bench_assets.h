#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace lumara {

// Page images for the pager benchmarks: the typeset assets when they exist, otherwise pages
// made up here of many small curved shapes (about a page of script), in a temporary folder.
class PagerBenchAssets {
public:
    PagerBenchAssets();

    const QString &folder() const { return _folder; }
    bool typeset() const { return _typeset; }

    // The typeset assets folder (LUMARA_ASSETS, else the build's), or empty when it has no
    // hafs page images.
    static QString typesetFolder();

private:
    std::unique_ptr<QTemporaryDir> _made;
    QString _folder;
    bool _typeset = false;
};

} // namespace lumara
