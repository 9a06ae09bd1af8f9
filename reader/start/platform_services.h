#pragma once

namespace lumara {

// Brings up the services the reader needs from the desktop, in order: file-system paths and
// preferences (URL opening, through QDesktopServices, needs none). Each is tried by itself; one that fails prints the
// diagnostic line and the next is tried. Whatever depends on a failed service fails where it is used.
void installPlatformServices();

} // namespace lumara
