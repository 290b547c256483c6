/*
 * Opens the game's content without a player and reports what is wrong with it. Run sets up a
 * temporary data folder and a Harness, checks tables, assets, layouts, prefabs and panels, loads
 * the "start" scene, enters the levels one by one through CheckLevel and ends with the remaining
 * scenes. Errors that the engine logs become ContentErrors through Capture, which swaps the log
 * sink during a call; other checks build their lines themselves. The order matters: the managers
 * that CheckLevel uses must exist first, and the helpers that collect objects and components read
 * whatever scene is active at that moment.
 */
#include "game/app/ContentCheck.h"

// Sections: capture · tables · prefabs and panels · layout · a level (contract, props, hints) · the run
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/serialize/Prefab.h"
#include "engine/serialize/SceneLayout.h"
#include "engine/serialize/SceneManager.h"
#include "game/app/AssetCheck.h"
#include "game/app/LockCheck.h"
#include "game/app/ReachCheck.h"
#include "game/app/SightCheck.h"
#include "game/data/CompositeData.h"
#include "game/data/DialogData.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/JsonTools.h"
#include "game/data/LanguageData.h"
#include "game/data/LanguageManager.h"
#include "game/data/LanguageType.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/ProductData.h"
#include "game/data/SubTitleData.h"
#include "game/data/VideoData.h"
#include "game/interactive/ArrowLock.h"
#include "game/interactive/FluorescentObj.h"
#include "game/interactive/FocusMoreParentObj.h"
#include "game/interactive/GamePropObj.h"
#include "game/interactive/GasFire.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveCubeLock.h"
#include "game/interactive/MoveLock.h"
#include "game/interactive/PasswordBox.h"
#include "game/interactive/PhysPassLock.h"
#include "game/interactive/RotateCommon.h"
#include "game/interactive/SparkPlugBox.h"
#include "game/interactive/SparkPlugLock.h"
#include "game/interactive/TouYingObj.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIType.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- capture

constexpr const char* HOLDER = "(content check)";

// Lives on the stack of Capture for the length of one call. The two "before" fields hold the sink
// that was set until then, so it can be fed meanwhile and restored afterwards.
struct Capturing {
    std::vector<std::string> lines;
    eng::Log::Sink before = nullptr;
    void* beforeUser = nullptr;
};

// Keeps errors alone, but passes messages of every level on to the earlier sink. They still appear
// where they did before, and a Capture around another one records the inner errors as well.
void CaptureSink(eng::LogLevel level, const std::string& text, void* user) {
    auto* c = static_cast<Capturing*>(user);
    if (level == eng::LogLevel::Error) c->lines.push_back(text);
    if (c->before) c->before(level, text, c->beforeUser);
}

// With no file found, the path with the first extension is answered, so that a message about
// something missing can still name a file.
std::string FileOf(const std::string& path, const std::vector<std::string>& extensions) {
    auto file = eng::Resources::FindFile(path, extensions);
    return file ? *file : path + (extensions.empty() ? "" : extensions[0]);
}

std::string SceneFile(const std::string& scene) { return FileOf("Scenes/" + scene, {".scene"}); }

// The resource loader's "resource not found: 'X'" for a prefab that the scene reader also calls
// missing, with the object that names it.
void DropRepeatedMisses(std::vector<ContentError>& errors) {
    // Works in two passes, because the two messages may come in either order: the first gathers
    // the prefab names the scene reader calls missing, the second removes the loader's lines about
    // those same names. A loader line with no such partner stays.
    std::set<std::string> said;
    for (const ContentError& e : errors) {
        size_t a = e.message.find(": prefab '");
        if (a == std::string::npos) continue;
        // The searched text ": prefab '" is 10 characters long, so the name starts at a + 10. In
        // "Hall: prefab 'Box' is missing" a is 4 and b is 17, and substr(14, 3) gives "Box".
        size_t b = e.message.find('\'', a + 10);
        if (b != std::string::npos) said.insert("resource not found: '" + e.message.substr(a + 10, b - a - 10) + "'");
    }
    errors.erase(std::remove_if(errors.begin(), errors.end(),
                                [&](const ContentError& e) {
                                    for (const std::string& s : said)
                                        if (e.message.find(s) != std::string::npos) return true;
                                    return false;
                                }),
                 errors.end());
}

// The two lists must be different ones, since inserting a vector's own range into itself is not
// allowed.
void Add(std::vector<ContentError>& to, const std::vector<ContentError>& from) { to.insert(to.end(), from.begin(), from.end()); }

ContentError Line(const std::string& file, const std::string& where, const std::string& reason) {
    return {file, file + ": " + where + ": " + reason};
}

// Every object of the active scene, switched off or not.
std::vector<eng::GameObject*> SceneObjects() {
    std::vector<eng::GameObject*> out;
    eng::Scene* scene = eng::World::Get().ActiveScene();
    if (!scene) return out;
    // A std::function, because a lambda held in an auto variable could not call itself by name. A
    // parent is listed before its children.
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* o) {
        out.push_back(o);
        for (int i = 0; i < o->transform()->childCount(); i++) walk(o->transform()->GetChild(i)->gameObject);
    };
    for (size_t i = 0; i < scene->RootCount(); i++) walk(scene->Root(i));
    return out;
}

// Walks the scene anew at each call, so the result fits the scene active now. The pointers belong
// to the scene and must not be kept across a scene change. An object with several T components
// appears once for each.
template <class T>
std::vector<T*> SceneComponents() {
    std::vector<T*> out;
    for (eng::GameObject* o : SceneObjects())
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- the contract's suffixes

// A suffixed name reports an event of the object named before the suffix, sent by one kind of
// component. For the spark-plug boxes the name in front is the box's GateName.
struct Suffix {
    const char* text;
    const char* sender;
    // Tells whether an object can send the event. Null for the two SparkPlugBox endings: their
    // sender is found by its GateName and not by the name of its object, so CheckContract calls
    // SparkBoxFor instead.
    bool (*sends)(eng::GameObject*);
};

// The fold over || accepts an object that has at least one of the listed types. Each instance is a
// plain function, so its address fits Suffix::sends.
template <class... T>
bool Carries(eng::GameObject* o) {
    return ((o->GetComponent<T>() != nullptr) || ...);
}

const std::vector<Suffix>& Suffixes() {
    static const std::vector<Suffix> list = [] {
        std::vector<Suffix> l = {
            {"_Open_Gate", "Gate", &Carries<Gate>},
            {"_In_Gate", "Gate", &Carries<Gate>},
            {"_UnLock", "PasswordBox or PhysPassLock", &Carries<PasswordBox, PhysPassLock>},
            {"_ArrowUnlocked", "ArrowLock", &Carries<ArrowLock>},
            {"_MoveLock_Unlock", "MoveLock", &Carries<MoveLock>},
            {"_MoveCubeUnlock", "MoveCubeLock", &Carries<MoveCubeLock>},
            {"_Spark_Open", "SparkPlugBox", nullptr},
            {"_Spark_Close", "SparkPlugBox", nullptr},
            {"_Spark_Unlock", "SparkPlugLock", &Carries<SparkPlugLock>},
            {"_Unlock", "TouYingObj", &Carries<TouYingObj>},
            {"_Blood_Amount", "FluorescentObj", &Carries<FluorescentObj>},
            {"_Rotate", "RotateCommon", &Carries<RotateCommon>},
            {"_nofocus", "FocusMoreParentObj", &Carries<FocusMoreParentObj>},
        };
        // Longest first: "_MoveLock_Unlock" before "_Unlock".
        std::stable_sort(l.begin(), l.end(), [](const Suffix& a, const Suffix& b) {
            // CheckContract takes the first suffix that fits. With "_Unlock" (7 characters) ahead
            // of "_MoveLock_Unlock" (16), "Safe_MoveLock_Unlock" would be read as a TouYingObj
            // named "Safe_MoveLock". Case counts too: "_UnLock" and "_Unlock" are two entries with
            // different senders.
            return std::string(a.text).size() > std::string(b.text).size();
        });
        return l;
    }();
    return list;
}

// The name must be longer than the ending, so the part in front, which names the sender, cannot be
// empty.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool SparkBoxFor(const std::string& gateName) {
    for (SparkPlugBox* box : SceneComponents<SparkPlugBox>())
        if (box->GateName == gateName) return true;
    return false;
}

// ---------------------------------------------------------------- prop looks

struct PropLook {
    // The level numbers the prop belongs to. Empty means no restriction to CheckProps, while
    // PropsOfLevel then lists the prop for no level.
    std::vector<int> levels;
};

// Keyed by spriteName, and read from the file again at each call. On failure the map is empty and
// the reason goes to error if the caller gave one; callers that pass nothing just see no looks.
std::map<std::string, PropLook> PropLooks(std::string* error = nullptr) {
    std::map<std::string, PropLook> out;
    nlohmann::json j;
    std::string text = JsonTools::LoadJson("PropLooks");
    if (!JsonTools::Parse(text, JsonTools::TableSource("PropLooks"), j, error)) return out;
    if (!j.is_array()) {
        if (error) *error = JsonTools::TableSource("PropLooks") + ": the prop looks must be an array";
        return out;
    }
    for (auto& row : j) {
        // Rows without a text spriteName are passed over in silence, as are levels that are not
        // whole numbers.
        if (!row.is_object() || !row.contains("spriteName") || !row["spriteName"].is_string()) continue;
        PropLook look;
        if (auto it = row.find("levels"); it != row.end() && it->is_array())
            for (auto& n : *it)
                if (n.is_number_integer()) look.levels.push_back(n.get<int>());
        // A spriteName that occurs twice keeps its last row; the level lists are not merged.
        out[row["spriteName"].get<std::string>()] = look;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- capture

std::vector<ContentError> ContentCheck::Capture(const std::string& file, const std::function<void()>& fn) {
    // The sink gets the address of this local, so the earlier sink has to be back in place before
    // the function returns. For the same reason fn must return normally and must not leave the
    // sink changed.
    Capturing c;
    c.before = eng::Log::CurrentSink(&c.beforeUser);
    eng::Log::SetSink(&CaptureSink, &c);
    fn();
    eng::Log::SetSink(c.before, c.beforeUser);
    std::vector<ContentError> out;
    // The file name is put in front just where the message does not contain it yet; otherwise a
    // loader that names its file would show it twice.
    for (auto& l : c.lines) out.push_back({file, l.find(file) == std::string::npos ? file + ": " + l : l});
    return out;
}

// ---------------------------------------------------------------- tables

std::vector<ContentError> ContentCheck::CheckTables() {
    std::vector<ContentError> out;
    // The loaded rows are thrown away: what counts is the errors LoadTable logs on the way. A new
    // table needs a line of its own below.
    auto table = [&](const char* name, auto load) { Add(out, Capture(JsonTools::TableSource(name), load)); };
    table("LevelData", [] { JsonTools::LoadTable<LevelData>("LevelData"); });
    table("GamePropData", [] { JsonTools::LoadTable<GamePropData>("GamePropData"); });
    table("CompositeData", [] { JsonTools::LoadTable<CompositeData>("CompositeData"); });
    table("HintData", [] { JsonTools::LoadTable<HintData>("HintData"); });
    table("DialogData", [] { JsonTools::LoadTable<DialogData>("DialogData"); });
    table("SubTitleData", [] { JsonTools::LoadTable<SubTitleData>("SubTitleData"); });
    table("VideoData", [] { JsonTools::LoadTable<VideoData>("VideoData"); });
    table("ProductData", [] { JsonTools::LoadTable<ProductData>("ProductData"); });
    table("LanguageData", [] { JsonTools::LoadTable<LanguageData>("LanguageData"); });
    // The prop looks have their own reader, which hands its reason back as text and not through
    // the log, so no Capture is used.
    std::string error;
    PropLooks(&error);
    if (!error.empty()) out.push_back({JsonTools::TableSource("PropLooks"), error});
    return out;
}

// ---------------------------------------------------------------- prefabs and panels

std::vector<ContentError> ContentCheck::CheckPrefab(const std::string& path) {
    std::string file = FileOf(path, eng::Prefab::Extensions());
    auto errors = Capture(file, [&] {
        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        if (!prefab) {
            eng::Log::Error("%s: the prefab cannot be loaded", file.c_str());
            // Leaves the lambda, not CheckPrefab; the messages are still tidied below.
            return;
        }
        // Built under a switched-off holder: every component and field is read, nothing wakes.
        eng::GameObject* holder = eng::GameObject::Create(HOLDER);
        // Switched off before Instantiate, not after: by then the components under it would
        // already have woken.
        holder->SetActive(false);
        eng::Instantiate(*prefab, holder->transform());
        // Takes the built objects down with the holder, so the next prefab starts without them.
        eng::DestroyImmediate(holder);
    });
    // The holder shows up in the paths of the messages, though it is no part of the prefab:
    // "(content check)/Door/Knob" becomes "Door/Knob". The 1 added to the length is for the slash.
    for (ContentError& e : errors)
        if (size_t at = e.message.find(HOLDER + std::string("/")); at != std::string::npos) e.message.erase(at, std::string(HOLDER).size() + 1);
    DropRepeatedMisses(errors);
    return errors;
}

std::vector<ContentError> ContentCheck::CheckPanels() {
    std::vector<ContentError> out;
    // Starts at 1, so the value 0 is not visited, and ends at GuidePanel. A panel type placed
    // after GuidePanel would not be checked until this bound is moved.
    for (int k = 1; k <= static_cast<int>(UIType::GuidePanel); k++) {
        std::string name = UITypeName(static_cast<UIType>(k));
        std::string path = "UIPanel/" + name;
        std::string file = FileOf(path, eng::Prefab::Extensions());
        auto prefab = eng::Resources::TryLoad<eng::Prefab>(path);
        if (!prefab) {
            out.push_back(Line(file, name, "the panel template is missing"));
            continue;
        }
        bool panel = false;
        // Looks at the components of the template's root alone; a panel component on a child does
        // not count.
        if (auto it = prefab->root().find("components"); it != prefab->root().end() && it->is_array())
            for (auto& c : *it) {
                // The component is created just to ask for its class, as the file holds a type
                // name and says nothing of base classes. An entry without a type is looked up as
                // an empty name.
                auto made = eng::ComponentRegistry::Create(c.value("type", std::string()));
                if (made && dynamic_cast<UIBase*>(made.get())) panel = true;
            }
        if (!panel) out.push_back(Line(file, prefab->root().value("name", name), "the panel template carries no panel component"));
    }
    return out;
}

// ---------------------------------------------------------------- layout

std::vector<ContentError> ContentCheck::CheckLayout() {
    std::vector<ContentError> out;
    std::error_code ec;
    for (const std::string& root : eng::Resources::Roots()) {
        // equivalent asks whether both paths lead to the same folder, so another spelling of the
        // path is recognised too.
        if (fs::equivalent(root, ROOMLOCK_GEN_ASSET_DIR, ec)) continue;  // written by the tools
        if (!fs::is_directory(root, ec)) continue;
        std::vector<std::string> files;
        for (auto& e : fs::recursive_directory_iterator(root, ec)) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".scene" || ext == ".prefab")) files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            // Read as raw bytes, so the layout test sees exactly what is on disk.
            std::ifstream in(file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            if (!eng::SceneLayout::IsInLayout(ss.str()))
                out.push_back({file, file + ": not in the scene layout (run build/tools/scenefmt/scenefmt on it)"});
        }
    }
    return out;
}

// ---------------------------------------------------------------- a level

std::vector<ContentError> ContentCheck::CheckContract(const LevelBaseControl& level, const std::string& file) {
    std::vector<ContentError> out;
    // Names need not be unique in a scene. One object among those of the same name is enough,
    // provided it carries the right component.
    std::multimap<std::string, eng::GameObject*> byName;
    for (eng::GameObject* o : SceneObjects()) byName.emplace(o->name, o);
    auto named = [&](const std::string& name, bool (*sends)(eng::GameObject*)) {
        auto [a, b] = byName.equal_range(name);
        for (auto it = a; it != b; ++it)
            if (sends(it->second)) return true;
        return false;
    };
    const std::string who = level.ContractName();
    const std::string where = level.transform->GetPath();
    for (const auto& rule : level.NameRules()) {
        // Such a rule holds a bare ending and no object name, so the question is just whether a
        // possible sender exists anywhere in the scene. An ending that is not in Suffixes gives no
        // message; a new one has to be added there to be checked.
        if (rule.isEnding) {
            // Some object must be able to send the ending.
            for (const Suffix& s : Suffixes())
                if (rule.text == s.text) {
                    bool any = s.sends ? std::any_of(byName.begin(), byName.end(), [&](auto& p) { return s.sends(p.second); })
                                       : !SceneComponents<SparkPlugBox>().empty();
                    if (!any)
                        out.push_back(Line(file, where, who + " handles every name ending in \"" + rule.text + "\" but no " + s.sender +
                                                            " in the scene sends it"));
                }
            continue;
        }
        const std::string& name = rule.text;
        // The full name is tried before it is split, because an object may really be called
        // "Wheel_Rotate"; an InteractiveBase of that name is enough.
        if (named(name, &Carries<InteractiveBase>)) continue;
        const Suffix* suffix = nullptr;
        for (const Suffix& s : Suffixes())
            if (EndsWith(name, s.text)) {
                suffix = &s;
                break;
            }
        if (!suffix) {
            out.push_back(Line(file, where, who + " handles \"" + name + "\" but no InteractiveBase in the scene is named so"));
            continue;
        }
        // "Safe_MoveLock_Unlock" has 20 characters and its suffix 16, which leaves "Safe" as the
        // name to look for, here on an object with a MoveLock.
        std::string base = name.substr(0, name.size() - std::string(suffix->text).size());
        bool ok = suffix->sends ? named(base, suffix->sends) : SparkBoxFor(base);
        if (!ok) {
            std::string reason = suffix->sends ? std::string("no ") + suffix->sender + " in the scene is named \"" + base + "\""
                                               : "no SparkPlugBox in the scene has the GateName \"" + base + "\"";
            out.push_back(Line(file, where, who + " handles \"" + name + "\" but " + reason));
        }
    }
    // Two faults are told apart: nothing at the path, or an object there without the wanted
    // component. bind is called just for an object that was found.
    for (const auto& held : level.HeldObjects()) {
        eng::Transform* t = level.ResolveHeldPath(held);
        std::string path = where + "/" + level.HeldPathText(held);
        if (!t)
            out.push_back(Line(file, path, who + " holds it (field " + held.field + ") but there is no object at that path"));
        else if (!held.bind(t))
            out.push_back(Line(file, path, who + " holds it (field " + held.field + ") as a " + LevelBaseControl::HeldTypeName(held) +
                                               " but the object has none"));
    }
    return out;
}

std::map<int, std::vector<std::string>> ContentCheck::PropsInScene() {
    // An id of 0 or less means that the object gives no prop. An id enters the map together with
    // its first path, so CheckProps can read paths[0] without a test.
    std::map<int, std::vector<std::string>> out;
    for (GamePropObj* p : SceneComponents<GamePropObj>())
        if (p->gamePropId > 0) out[p->gamePropId].push_back(p->transform->GetPath());
    for (GasFire* f : SceneComponents<GasFire>())
        if (f->getPropId > 0) out[f->getPropId].push_back(f->transform->GetPath());
    return out;
}

std::vector<int> ContentCheck::PropsOfLevel(int levelNum) {
    std::vector<int> out;
    auto looks = PropLooks();
    GamePropDatamanager* props = GamePropDatamanager::Instance();
    if (!props) return out;
    for (const auto& p : props->allPropDataList) {
        // Props and looks are joined by spriteName, so props sharing one name share its levels and
        // are all listed.
        auto it = looks.find(p->spriteName);
        if (it != looks.end() && std::count(it->second.levels.begin(), it->second.levels.end(), levelNum)) out.push_back(p->id);
    }
    return out;
}

std::vector<ContentError> ContentCheck::CheckProps(const LevelData& row, const std::string& file) {
    std::vector<ContentError> out;
    GamePropDatamanager* props = GamePropDatamanager::Instance();
    if (!props) return {{file, file + ": no prop table to check the props against"}};
    auto looks = PropLooks();
    const std::string level = "level " + std::to_string(row.levelNum);
    auto placed = PropsInScene();
    // This loop goes from the scene to the tables; the one further down goes from the tables to
    // the scene. Each finds faults the other cannot see, such as an unknown id here and an absent
    // memorial there.
    for (const auto& [id, paths] : placed) {
        auto data = props->GetDataById(id);
        if (!data) {
            out.push_back(Line(file, paths[0], "gives prop " + std::to_string(id) + ", which is not in the prop table"));
            continue;
        }
        auto look = looks.find(data->spriteName);
        // A prop without a look, or with a look that lists no levels, may be placed in any level.
        if (look != looks.end() && !look->second.levels.empty() &&
            !std::count(look->second.levels.begin(), look->second.levels.end(), row.levelNum))
            out.push_back(Line(file, paths[0], "gives prop " + std::to_string(id) + " (" + data->spriteName +
                                                   "), which the prop looks place in another level"));
        // Other props may be placed more than once. The line is given for the second place and
        // names the first; a third copy adds no further line.
        if (data->propType == GamePropDatamanager::COLLCT_PROP_TYPE && paths.size() > 1)
            out.push_back(Line(file, paths[1], "memorial " + std::to_string(id) + " is placed twice (also at " + paths[0] + ")"));
    }
    int memorials = 0;
    for (int id : PropsOfLevel(row.levelNum)) {
        auto data = props->GetDataById(id);
        if (!data || data->propType != GamePropDatamanager::COLLCT_PROP_TYPE) continue;
        memorials++;
        if (!placed.count(id))
            out.push_back(Line(file, level, "memorial " + std::to_string(id) + " (" + data->spriteName + ") is not in the scene"));
    }
    // memorials counts what the tables assign, whether or not it is in the scene, so this fault is
    // filed under the PropLooks table and not under the scene.
    if (memorials != 3)
        out.push_back(Line(JsonTools::TableSource("PropLooks"), level, "the tables give it " + std::to_string(memorials) + " memorials, not three"));
    return out;
}

std::vector<ContentError> ContentCheck::CheckHints(const LevelData& row) {
    std::vector<ContentError> out;
    HintDataManager* hints = HintDataManager::Instance();
    LanguageManager* languages = LanguageManager::Instance();
    const std::string hintFile = JsonTools::TableSource("HintData"), langFile = JsonTools::TableSource("LanguageData");
    const std::string level = "level " + std::to_string(row.levelNum);
    if (!hints || !languages) return {Line(hintFile, level, "no hint or language table to check the hints against")};
    auto list = hints->GetHintDataByLevel(row.id);
    // A wrong count does not end the check; the texts of the hints that exist are still looked at.
    if (list.size() != 3) out.push_back(Line(hintFile, level, "has " + std::to_string(list.size()) + " hints, not three"));
    for (const auto& h : list) {
        std::string key = LanguageManager::HINT_DESC_LANGUAGE + std::to_string(h->id);
        auto text = languages->GetLanguageDataByKey(key);
        if (!text) {
            // Filed under the language table, where the text has to be added, and not under the
            // hint table that refers to it.
            out.push_back(Line(langFile, key, "no such key (hint " + std::to_string(h->hintIndex) + " of " + level + ")"));
            continue;
        }
        for (int k = 1; k <= 6; k++) {
            auto type = static_cast<LanguageType>(k);
            const std::string* s = text->TextOf(type);
            if (!s || s->empty()) out.push_back(Line(langFile, key, "no " + LanguageTypeName(type) + " text"));
        }
    }
    return out;
}

LevelCheck ContentCheck::CheckLevel(eng::Harness& harness, const LevelData& row) {
    LevelCheck r;
    r.levelNum = row.levelNum;
    r.scene = row.levelScene;
    // A level without a scene comes back with built false and no error; Run lists it as not built
    // and does not fail for it.
    if (!eng::SceneManager::SceneExists(row.levelScene)) return r;
    r.built = true;
    const std::string file = SceneFile(row.levelScene);
    LevelManager* manager = LevelManager::Instance();
    LevelDataManager* levels = LevelDataManager::Instance();
    if (!manager || !levels) {
        r.errors.push_back({file, file + ": the level cannot be entered: no managers (load the first scene first)"});
        return r;
    }
    auto record = levels->GetLevelDataByLevelNum(row.levelNum);
    // PlayInLevel gets the manager's own record where there is one. A row that the manager does
    // not know is copied, so it can be handed over in the same form.
    if (!record) record = std::make_shared<LevelData>(row);
    bool opened = false;
    // The capture covers the scene change and three more frames, so errors logged in the level's
    // first updates are caught along with those of loading.
    r.errors = Capture(file, [&] {
        manager->PlayInLevel(record);
        // Both conditions are needed: the scene may be active before its level control is known,
        // and the checks below work on that control. If they do not both hold within the limit,
        // opened stays false.
        opened = harness.RunUntil(
            [&] { return eng::SceneManager::GetActiveSceneName() == row.levelScene && manager->GetCurLevelControl(); }, 15);
        harness.Frames(3);
    });
    LevelBaseControl* level = manager->GetCurLevelControl();
    if (!opened || !level) {
        r.errors.push_back({file, file + ": the level did not open (is there a level script on the object above \"levelObjs\"?)"});
        return r;
    }
    // The creation step already said which held paths are missing; the contract check says it
    // with the object path, once.
    const std::string heldLine = level->ContractName() + ": field ";
    // With the name LevelControl7, lines containing "LevelControl7: field " are dropped.
    // CheckContract writes "holds it (field ...)" instead, so its own lines do not match this
    // pattern.
    r.errors.erase(std::remove_if(r.errors.begin(), r.errors.end(),
                                  [&](const ContentError& e) { return e.message.find(heldLine) != std::string::npos; }),
                   r.errors.end());
    DropRepeatedMisses(r.errors);
    // These checks look at the scene that is open now, so they must run before anything else is
    // loaded.
    Add(r.errors, CheckContract(*level, file));
    Add(r.errors, CheckProps(*record, file));
    Add(r.errors, CheckHints(*record));
    Add(r.errors, ReachCheck::Check(harness, *level, file));
    // Kept apart from the errors, because warnings are printed but do not change the exit code.
    r.warnings = SightCheck::Check(harness, *level, file);
    // Last: it asks the level's rows as taps would.
    std::vector<ContentError> locks;
    // LockCheck can report in two ways, through the list it returns and through errors logged
    // while it runs; both are added.
    Add(r.errors, Capture(file, [&] { locks = LockCheck::Check(*level, file); }));
    Add(r.errors, locks);
    return r;
}

// ---------------------------------------------------------------- the run

int ContentCheck::Run() {
    // No sound card is needed to read content.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // mkdtemp replaces the six X in place, so this must be a writable array. Afterwards it holds
    // the real name, used for SetDataDir and for the removal at the end.
    char dir[] = "/tmp/roomlock-check-XXXXXX";
    if (!mkdtemp(dir)) {
        std::fprintf(stderr, "roomlock: no temporary data folder for the check\n");
        // 2 says that the check could not run, as distinct from 1 for content errors.
        return 2;
    }
    // Set before the Harness exists, so that whatever the game saves while its levels are played
    // goes to the temporary folder and not among a player's own data.
    eng::PlayerPrefs::SetDataDir(dir);
    std::vector<ContentError> errors, warnings;
    std::vector<std::string> notBuilt;
    int levelsChecked = 0;
    {
        // The block ends before the data is closed and its folder removed, so the engine is
        // already gone by then.
        eng::Harness harness;
        Add(errors, CheckTables());
        Add(errors, AssetCheck::CheckAll());
        Add(errors, CheckLayout());
        std::vector<std::string> prefabs = eng::Resources::List("", eng::Prefab::Extensions());
        for (const std::string& p : prefabs) Add(errors, CheckPrefab(p));
        Add(errors, CheckPanels());
        // Loaded ahead of the levels because CheckLevel refuses to enter one without its managers.
        // The three frames let the scene start up, and errors logged in them count as faults of
        // the start scene.
        Add(errors, Capture(SceneFile("start"), [&] {
            if (!eng::SceneManager::LoadScene("start")) eng::Log::Error("the first scene \"start\" cannot be loaded");
            harness.Frames(3);
        }));
        // Without a LevelDataManager the loop is skipped, and the summary then shows 0 levels.
        if (LevelDataManager* levels = LevelDataManager::Instance())
            for (const auto& row : levels->allLevelDataList) {
                LevelCheck r = CheckLevel(harness, *row);
                if (!r.built) {
                    notBuilt.push_back(std::to_string(r.levelNum));
                    std::printf("level %d: not built yet (no scene \"Scenes/%s.scene\")\n", r.levelNum, r.scene.c_str());
                    continue;
                }
                levelsChecked++;
                std::printf("level %d: %s\n", r.levelNum,
                            r.errors.empty() ? "no content error" : (std::to_string(r.errors.size()) + " content errors").c_str());
                Add(errors, r.errors);
                Add(warnings, r.warnings);
            }
        // Scenes of their own (showcases, tools), after the levels: loading them leaves the menu.
        std::set<std::string> levelScenes = {"start"};
        // Rows whose scene is not built are added too; that does no harm, as the names are just
        // compared with scenes that exist.
        if (LevelDataManager* levels = LevelDataManager::Instance())
            for (const auto& row : levels->allLevelDataList) levelScenes.insert(row->levelScene);
        int others = 0;
        for (const std::string& path : eng::Resources::List("Scenes", eng::SceneAsset::Extensions())) {
            // Cuts the folder off at the first slash: "Scenes/tools/Lab" becomes "tools/Lab".
            // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
            std::string name = path.substr(path.find('/') + 1);
            if (levelScenes.count(name)) continue;
            others++;
            Add(errors, Capture(SceneFile(name), [&] {
                // A failed load is logged inside the capture, which makes it a content error of
                // this scene even if the loader itself said nothing.
                if (!eng::SceneManager::LoadScene(name)) eng::Log::Error("the scene cannot be loaded");
                harness.Frames(2);
            }));
        }
        std::printf("checked %zu prefabs, %d levels, %d other scenes, the tables and the panels\n", prefabs.size(), levelsChecked,
                    others);
    }
    // Close-ups whose subject the HUD or the dialog box covers are said, not yet failed: most
    // rooms still frame their close-ups under the box.
    for (const ContentError& w : warnings) std::printf("sight: %s\n", w.message.c_str());
    if (!warnings.empty()) std::printf("check-content: %zu close-ups to frame (sight)\n", warnings.size());
    // A set, because several errors can concern one file and the summary counts files, not lines.
    std::set<std::string> files;
    for (const ContentError& e : errors) {
        std::printf("%s\n", e.message.c_str());
        files.insert(e.file);
    }
    std::string unbuilt;
    for (auto& n : notBuilt) unbuilt += (unbuilt.empty() ? "" : ", ") + n;
    std::printf("check-content: %zu content errors in %zu files%s\n", errors.size(), files.size(),
                unbuilt.empty() ? "" : ("; levels not built yet: " + unbuilt).c_str());
    // Closed before the folder it keeps its data in is deleted.
    eng::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Only content errors decide the result; warnings and levels not yet built still give 0.
    return errors.empty() ? 0 : 1;
}

}  // namespace game
