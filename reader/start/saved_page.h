#pragma once

#include "reader/state/view_fit.h"

#include <QCoro/QCoroTask>
#include <cstdint>

namespace lumara {

// The page index saved by the previous run under the preferences key "page": 0 when none is
// stored. Opens the preferences store (once per process) and fails when it cannot be opened
// or the stored value is not an integer.
QCoro::Task<std::int64_t> savedPage();

// How pages were fitted in the previous run, under "view/fit": whole pages for "page", the
// window's width for anything else, for nothing stored and for preferences that cannot be read.
QCoro::Task<ViewFit> savedViewFit();

} // namespace lumara
