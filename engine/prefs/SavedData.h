#pragma once
// Saved data (the preference store) reaching lasting storage. On the desktop a committed write
// is already on disk; in the browser the data folder lives in memory and is copied to the page's
// IndexedDB, so each commit asks for that copy and a reload continues where the player was.
#include <string>

namespace eng::SavedData {

// The folder the preference store goes in on this platform; empty: the store's own default.
std::string PlatformDataDir();
// After each committed write. Cheap to call often: copies already under way are joined.
void Written();
// Copies asked for and not finished (the browser; 0 elsewhere).
int Pending();

}  // namespace eng::SavedData
