// Every placement of level 7's plugs the player can reach, searched breadth first from the
// start. The rules are read from the scene and the script (boxes, their gates and plugs, the lock
// sockets, where each loose plug lies and what it waits for) and follow the puzzle code: a box's
// own plug opens its doorway on both sides, pulling it out closes both, any other plug only fills
// the box; the lock is solved once for good. The search proves the exit can be reached from every
// reachable placement (no room locks the player in), and gives the shortest solution.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/GamePropObj.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveLock.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/PasswordBox.h"
#include "game/interactive/SparkPlug.h"
#include "game/interactive/SparkPlugBox.h"
#include "game/interactive/SparkPlugLock.h"
#include "game/interactive/SparkPlugLockKey.h"
#include "game/level/LevelObjBase.h"
#include "tests/levels/level7_env.h"

using namespace game;
using namespace leveltest;

namespace {

// What the search knows of the level, read from the loaded scene.
struct Puzzle {
    struct Box { int room; int doorway; int need; };
    struct Loose { int room; int id; bool needsCode; bool needsSlider; };
    struct Doorway { int roomA, roomB; bool startsOpen; };
    std::vector<int> plugIds;              // index = plug number in the state
    std::vector<Box> boxes;
    std::vector<int> boxStartPlug;         // plug number standing in each box at the start, -1 none
    std::vector<Puzzle::Doorway> doorways;
    std::vector<int> lockNeeds;            // per socket, the plug id it needs
    int lockRoom = -1, codeRoom = -1, sliderRoom = -1, exitRoom = -1;
    std::vector<Loose> loose;

    int PlugIndex(int id) const {
        for (size_t i = 0; i < plugIds.size(); i++)
            if (plugIds[i] == id) return static_cast<int>(i);
        return -1;
    }
};

// "room2_room3_Gate1" → rooms 1 and 2 (views), doorway "2-3-1".
bool ParseGate(const std::string& gate, int& from, int& to, std::string& key) {
    int a = 0, b = 0;
    char rest[32] = {0};
    if (std::sscanf(gate.c_str(), "room%d_room%d_Gate%31s", &a, &b, rest) < 2) return false;
    from = a - 1;
    to = b - 1;
    key = std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)) + "-" + rest;
    return true;
}

int ViewOf(const std::vector<eng::Ref<LevelObjBase>>& views, eng::Transform* t) {
    for (eng::Transform* up = t; up; up = up->parent())
        for (size_t v = 0; v < views.size(); v++)
            if (views[v] && views[v]->transform == up) return static_cast<int>(v);
    return -1;
}

// A state: the room, the code and slider solved, the lock solved, the doorways open, and per
// plug where it is (0 still at its place, 1 in hand, 2 + box, 2 + boxes + lock socket).
using State = uint64_t;
struct Codec {
    int plugs, boxes, doorways;
    static constexpr int PLUG_BITS = 5;
    int Room(State s) const { return s & 3; }
    bool Code(State s) const { return s >> 2 & 1; }
    bool Slider(State s) const { return s >> 3 & 1; }
    bool Lock(State s) const { return s >> 4 & 1; }
    bool Open(State s, int d) const { return s >> (5 + d) & 1; }
    int Where(State s, int p) const { return static_cast<int>(s >> (5 + doorways + PLUG_BITS * p) & 31); }
    State SetRoom(State s, int r) const { return (s & ~State(3)) | State(r); }
    State SetBit(State s, int bit, bool v) const { return v ? s | State(1) << bit : s & ~(State(1) << bit); }
    State SetOpen(State s, int d, bool v) const { return SetBit(s, 5 + d, v); }
    State SetWhere(State s, int p, int w) const {
        int shift = 5 + doorways + PLUG_BITS * p;
        return (s & ~(State(31) << shift)) | State(w) << shift;
    }
};

class Search {
public:
    Search(const Puzzle& puzzle, bool mayPullPoweringPlugs = true) : pz(puzzle), mayPull(mayPullPoweringPlugs) {
        codec = {static_cast<int>(pz.plugIds.size()), static_cast<int>(pz.boxes.size()), static_cast<int>(pz.doorways.size())};
    }

    State Start() const {
        State s = 0;
        for (size_t d = 0; d < pz.doorways.size(); d++) s = codec.SetOpen(s, static_cast<int>(d), pz.doorways[d].startsOpen);
        for (size_t b = 0; b < pz.boxStartPlug.size(); b++)
            if (pz.boxStartPlug[b] >= 0) s = codec.SetWhere(s, pz.boxStartPlug[b], 2 + static_cast<int>(b));
        return s;
    }
    bool IsExit(State s) const { return codec.Lock(s) && codec.Room(s) == pz.exitRoom; }

    std::vector<State> Next(State s) const {
        std::vector<State> out;
        const int room = codec.Room(s);
        const int nb = codec.boxes;
        auto holder = [&](int where) { for (int p = 0; p < codec.plugs; p++) if (codec.Where(s, p) == where) return p; return -1; };
        // Loose plugs where they lie.
        for (const auto& l : pz.loose) {
            int p = pz.PlugIndex(l.id);
            if (codec.Where(s, p) != 0 || l.room != room) continue;
            if ((l.needsCode && !codec.Code(s)) || (l.needsSlider && !codec.Slider(s))) continue;
            out.push_back(codec.SetWhere(s, p, 1));
        }
        if (room == pz.codeRoom && !codec.Code(s)) out.push_back(codec.SetBit(s, 2, true));
        if (room == pz.sliderRoom && !codec.Slider(s)) out.push_back(codec.SetBit(s, 3, true));
        // Boxes of this room: plug in, pull out.
        for (int b = 0; b < nb; b++) {
            const auto& box = pz.boxes[b];
            if (box.room != room) continue;
            int in = holder(2 + b);
            if (in < 0) {
                for (int p = 0; p < codec.plugs; p++) {
                    if (codec.Where(s, p) != 1) continue;
                    State t = codec.SetWhere(s, p, 2 + b);
                    if (pz.plugIds[p] == box.need) t = codec.SetOpen(t, box.doorway, true);
                    out.push_back(t);
                }
            } else {
                bool powers = pz.plugIds[in] == box.need;
                if (powers && !mayPull) continue;
                State t = codec.SetWhere(s, in, 1);
                if (powers) t = codec.SetOpen(t, box.doorway, false);
                out.push_back(t);
            }
        }
        // Lock sockets.
        if (room == pz.lockRoom) {
            for (size_t k = 0; k < pz.lockNeeds.size(); k++) {
                int where = 2 + nb + static_cast<int>(k);
                int in = holder(where);
                if (in >= 0) {
                    out.push_back(codec.SetWhere(s, in, 1));
                } else if (!codec.Lock(s)) {
                    for (int p = 0; p < codec.plugs; p++) {
                        if (codec.Where(s, p) != 1) continue;
                        State t = codec.SetWhere(s, p, where);
                        bool solved = true;
                        for (size_t j = 0; j < pz.lockNeeds.size(); j++) {
                            int h = -1;
                            for (int q = 0; q < codec.plugs; q++)
                                if (codec.Where(t, q) == 2 + nb + static_cast<int>(j)) h = q;
                            if (h < 0 || pz.plugIds[h] != pz.lockNeeds[j]) solved = false;
                        }
                        if (solved) t = codec.SetBit(t, 4, true);
                        out.push_back(t);
                    }
                }
            }
        }
        // Walking: the doorways that stand open, and the way behind the bookcase.
        for (size_t d = 0; d < pz.doorways.size(); d++) {
            if (!codec.Open(s, static_cast<int>(d))) continue;
            if (pz.doorways[d].roomA == room) out.push_back(codec.SetRoom(s, pz.doorways[d].roomB));
            if (pz.doorways[d].roomB == room) out.push_back(codec.SetRoom(s, pz.doorways[d].roomA));
        }
        if (room == 0 && codec.Code(s)) out.push_back(codec.SetRoom(s, 1));
        if (room == 1) out.push_back(codec.SetRoom(s, 0));
        return out;
    }

    struct Result {
        size_t reachable = 0;
        int shortest = -1;          // actions from the start to the first exit state
        size_t deadEnds = 0;        // reachable states from which no exit can be reached
        State firstDeadEnd = 0;     // the nearest of them, for the message
    };
    Result Run() const {
        std::unordered_map<State, int> dist;
        std::unordered_map<State, std::vector<State>> back;
        std::deque<State> queue{Start()};
        dist[Start()] = 0;
        Result r;
        std::vector<State> exits;
        while (!queue.empty()) {
            State s = queue.front();
            queue.pop_front();
            if (IsExit(s)) {
                exits.push_back(s);
                if (r.shortest < 0) r.shortest = dist[s];
            }
            for (State t : Next(s)) {
                back[t].push_back(s);
                if (dist.emplace(t, dist[s] + 1).second) queue.push_back(t);
            }
        }
        r.reachable = dist.size();
        std::unordered_set<State> canExit(exits.begin(), exits.end());
        std::deque<State> todo(exits.begin(), exits.end());
        while (!todo.empty()) {
            State s = todo.front();
            todo.pop_front();
            for (State p : back[s])
                if (canExit.insert(p).second) todo.push_back(p);
        }
        for (auto& [s, d] : dist)
            if (!canExit.count(s)) {
                r.deadEnds++;
                if (r.firstDeadEnd == 0 || d < dist[r.firstDeadEnd]) r.firstDeadEnd = s;
            }
        return r;
    }

    const Puzzle& pz;
    bool mayPull;
    Codec codec{};
};

std::string Describe(const Search& search, State s) {
    const Codec& c = search.codec;
    std::string text = "room " + std::to_string(c.Room(s) + 1) + (c.Code(s) ? ", code" : "") + (c.Slider(s) ? ", slider" : "") +
                       (c.Lock(s) ? ", lock solved" : "") + ", open doorways:";
    for (int d = 0; d < c.doorways; d++)
        if (c.Open(s, d)) text += " " + std::to_string(search.pz.doorways[d].roomA + 1) + "-" + std::to_string(search.pz.doorways[d].roomB + 1) + "#" + std::to_string(d);
    for (int p = 0; p < c.plugs; p++) {
        int w = c.Where(s, p);
        text += "; plug " + std::to_string(search.pz.plugIds[p]) + " ";
        if (w == 0) text += "unfound";
        else if (w == 1) text += "in hand";
        else if (w < 2 + c.boxes) text += "in box " + std::to_string(w - 2) + " (room " + std::to_string(search.pz.boxes[w - 2].room + 1) + ", doorway " + std::to_string(search.pz.boxes[w - 2].doorway) + ", needs " + std::to_string(search.pz.boxes[w - 2].need) + ")";
        else text += "in lock socket " + std::to_string(w - 2 - c.boxes);
    }
    return text;
}

class Level7PlugSearchTest : public Level7Test {
protected:
    // Reads the puzzle from the loaded level.
    Puzzle Read() {
        Puzzle pz;
        LevelControl7* level = Level7();
        const auto& views = level->AllLevelObjs();
        eng::GameObject* root = level->gameObject;
        std::map<std::string, int> doorwayIndex;
        auto doorway = [&](const std::string& gate) {
            int from = -1, to = -1;
            std::string key;
            EXPECT_TRUE(ParseGate(gate, from, to, key)) << gate;
            auto it = doorwayIndex.find(key);
            if (it != doorwayIndex.end()) return it->second;
            Gate* g = nullptr;
            if (from >= 0 && from < static_cast<int>(views.size()))
                for (Gate* c : views[from]->gameObject->GetComponentsInChildren<Gate>(true))
                    if (c->gameObject->name == gate) g = c;
            EXPECT_NE(g, nullptr) << "no gate " << gate << " in room " << from + 1;
            pz.doorways.push_back({from, to, g && g->isOpen});
            return doorwayIndex[key] = static_cast<int>(pz.doorways.size()) - 1;
        };
        for (int id : {34, 35, 36, 37}) pz.plugIds.push_back(id);
        for (SparkPlugBox* box : root->GetComponentsInChildren<SparkPlugBox>(true)) {
            int room = ViewOf(views, box->transform);
            int from = -1, to = -1;
            std::string key;
            EXPECT_TRUE(ParseGate(box->GateName, from, to, key)) << box->GateName;
            EXPECT_EQ(from, room) << box->GateName << ": a box stands beside its near gate";
            pz.boxes.push_back({room, doorway(box->GateName), box->needPropId});
            int start = -1;
            if (box->sparkPos && box->sparkPos->childCount() > 0)
                if (auto* plug = box->sparkPos->GetChild(0)->gameObject->GetComponent<SparkPlug>())
                    start = pz.PlugIndex(plug->gamePropId);
            pz.boxStartPlug.push_back(start);
        }
        auto locks = root->GetComponentsInChildren<SparkPlugLock>(true);
        EXPECT_EQ(locks.size(), 1u);
        for (auto& key : locks.at(0)->lockKeys) pz.lockNeeds.push_back(key->curNeedPlugId);
        pz.lockRoom = ViewOf(views, locks[0]->transform);
        pz.exitRoom = ViewOf(views, level->finalGate1->transform);
        pz.codeRoom = ViewOf(views, root->GetComponentsInChildren<PasswordBox>(true).at(0)->transform);
        pz.sliderRoom = ViewOf(views, root->GetComponentsInChildren<MoveLock>(true).at(0)->transform);
        // A loose plug that asks the level first waits for what the level's answer waits for;
        // one inside the drawer waits for the slider lock.
        for (GamePropObj* p : root->GetComponentsInChildren<GamePropObj>(true)) {
            if (dynamic_cast<SparkPlug*>(p) || !SparkPlug::IsSparkPlugId(p->gamePropId)) continue;
            bool needsCode = false;
            if (p->isNeedCallToLevel) {
                level->isOpenRoom1_room2 = false;
                needsCode = !level->DoInteractObjLogic(p->gameObject->name);
                level->isOpenRoom1_room2 = true;
                EXPECT_TRUE(level->DoInteractObjLogic(p->gameObject->name)) << p->gameObject->name;
                level->isOpenRoom1_room2 = false;
            }
            bool needsSlider = level->chouTi && p->transform->IsChildOf(level->chouTi->transform);
            pz.loose.push_back({ViewOf(views, p->transform), p->gamePropId, needsCode, needsSlider});
        }
        return pz;
    }
};

TEST_F(Level7PlugSearchTest, TheExitIsReachableFromEveryReachablePlacementOfThePlugs) {
    EnterLevel7();
    Puzzle pz = Read();
    ASSERT_EQ(pz.boxes.size(), 6u);
    ASSERT_EQ(pz.doorways.size(), 3u) << "two doorways between rooms 2 and 3, one between 3 and 4";
    ASSERT_EQ(pz.loose.size() + 1, 4u) << "three plugs lie loose, one stands in a box";

    Search search(pz);
    Search::Result r = search.Run();
    std::cout << "level 7 plug search: " << r.reachable << " reachable states, shortest solution " << r.shortest
              << " actions, " << r.deadEnds << " dead ends\n";
    RecordProperty("reachable", static_cast<int>(r.reachable));
    RecordProperty("shortest", r.shortest);
    EXPECT_GT(r.shortest, 0) << "the exit can be reached";
    EXPECT_EQ(r.deadEnds, 0u) << "no placement locks the player in; the nearest: " << Describe(search, r.firstDeadEnd);

    // A real puzzle: without ever taking back a plug that powers a doorway there is no way out.
    Search::Result stuck = Search(pz, false).Run();
    EXPECT_LT(stuck.shortest, 0) << "the plugs must be moved from box to box";
}

}  // namespace
