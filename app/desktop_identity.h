#pragma once

// The application's id, version and icon, as the desktop sees them: the id names the
// installed .desktop file (Wayland finds the icon through it), the icon is the window's.
void applyDesktopIdentity();
