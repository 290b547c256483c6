// Runs before the game's main: saved data on IndexedDB, level packages on demand.

// The preference store lives in /data, a folder kept in the page's IndexedDB. It is read back
// before main runs; each committed write copies it out again (engine/prefs/SavedData.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof window === "undefined") return;  // node: the test programs use the real file system
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("roomlock-saved-data");
  FS.syncfs(true, function (err) {
    if (err) console.error("roomlock: saved data could not be read from IndexedDB", err);
    removeRunDependency("roomlock-saved-data");
  });
});

// A level's own files come in packages/<scene>.js and .data, fetched the first time the scene is
// asked for (engine/platform/WebPackages.cpp asks once a frame while the loading panel shows).
// The package writes all its files in one go, so its scene file being there means all of it is.
(function () {
  var state = {};  // scene name -> "loading" | "failed"
  Module.roomlockSceneReady = function (name) {
    var levels = Module.roomlockLevelPackages || [];
    if (levels.indexOf(name) < 0) return true;  // in the preloaded package
    if (FS.analyzePath("/assets/Scenes/" + name + ".scene").exists) return true;
    if (state[name] === "failed") return true;  // the scene's loader reports the missing file
    if (!state[name]) {
      state[name] = "loading";
      var script = document.createElement("script");
      script.src = "packages/" + name + ".js";
      script.onerror = function () {
        console.error("roomlock: the package of " + name + " could not be fetched");
        state[name] = "failed";
      };
      document.body.appendChild(script);
    }
    return false;
  };
})();
