#pragma once

#include <QString>

namespace lumara {

// Messages quote addresses, and an address may carry the user name and password of its
// server; they must never be shown. Both functions replace them by "***".

// `address`, one address as it was given (perhaps misspelt), with its user information masked.
// A well-formed address loses exactly its user information; for one that does not parse,
// everything after its scheme and slashes up to the last "@" is masked, so a password holding
// "/", "#", "?", a space or a backslash, or an address with no scheme or a misspelt one, shows
// no part of it.
QString withoutCredentials(const QString &address);

// `text` (a log line, a command) with the user information of every address in it masked:
// after each "scheme:" and its slashes, up to the last "@" before the next address.
QString textWithoutCredentials(const QString &text);

} // namespace lumara
