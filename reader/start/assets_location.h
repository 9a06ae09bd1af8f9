#pragma once

#include <QString>

namespace lumara {

// The folder of the page images and verse-location files: LUMARA_ASSETS when set; otherwise
// next to the program in the build tree (<program folder>/../assets), else under the
// installation's data folder (<datadir>/lumara/assets, reached from the program's folder). The last candidate
// is returned when none exists, so that failures name a real place.
QString findAssetsFolder();

} // namespace lumara
