#include "engine/prefs/SavedData.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::SavedData {

#ifdef __EMSCRIPTEN__
namespace {
int pending = 0;   // copies asked for since the last one began
bool syncing = false;

void Sync() {
    syncing = true;
    pending = 0;
    // browser/pre.js mounted the folder and read it back before main; false: memory to IndexedDB.
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error("roomlock: saved data could not be copied to IndexedDB", err);
            _roomlock_saved_data_synced(err ? 0 : 1);
        });
    });
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void roomlock_saved_data_synced(int ok) {
    syncing = false;
    if (ok) EM_ASM(Module.roomlockSyncs = (Module.roomlockSyncs || 0) + 1);
    if (pending > 0) Sync();  // written again while copying
}

// In a page; under node (the test programs) the real file system's defaults hold.
std::string PlatformDataDir() { return EM_ASM_INT(return typeof window !== "undefined" ? 1 : 0) ? "/data" : ""; }

void Written() {
    pending++;
    if (!syncing) Sync();
}

int Pending() { return syncing ? 1 + pending : pending; }
#else
std::string PlatformDataDir() { return {}; }
void Written() {}
int Pending() { return 0; }
#endif

}  // namespace eng::SavedData
