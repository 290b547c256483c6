#pragma once
// ContentNote: an author's word to the content check about one object, with the reason, for the
// rare case where a rule of the check does not apply:
//
//   {"type": "ContentNote", "reachInside": "the lid is glass: the player sees and takes the key"}
//
//   reachInside    the object may be tapped while the container it lies in is closed
//   tapWhileLocked the object, which a lock opens, also answers a tap of its own
//   coveredInSight the close-up may show its subject under the HUD or the dialog box
// An empty text means the rule applies (the default).
#include <string>

#include "engine/scene/Component.h"

namespace game {

class ContentNote : public eng::Component {
public:
    std::string reachInside;
    std::string tapWhileLocked;
    std::string coveredInSight;
};

}  // namespace game
