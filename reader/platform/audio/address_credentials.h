#pragma once

#include <QString>

namespace lumara {

// `text` with the user name and password of every address in it (what lies between "://" and
// "@" before the host) replaced by "***". Messages quote addresses, and an address may carry
// the credentials of its server; they must never be shown.
QString withoutCredentials(const QString &text);

} // namespace lumara
