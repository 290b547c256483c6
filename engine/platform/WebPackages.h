#pragma once
// The browser's asset packages: the menu and the shared assets come with the page; each level's
// own files come in a package of its own, fetched while its loading panel shows (browser/pre.js).
#include <string>

namespace eng::WebPackages {

// True when scene `name` can be read now. In the browser the first call for a level starts
// fetching its package and the answer stays false until it is in; elsewhere always true.
bool SceneReady(const std::string& name);
// True when scene `name` comes in a package of its own, fetched or not (never elsewhere).
bool HasPackage(const std::string& name);

}  // namespace eng::WebPackages
