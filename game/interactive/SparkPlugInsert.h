#pragma once
// The plugging-in steps shared by the gate socket (SparkPlugBox) and the lock socket
// (SparkPlugLockKey).
namespace eng {
class Transform;
}

namespace game {

class InteractiveBase;

namespace spark {

// Puts the plug selected in the inventory into sparkPos: refused (0) when sparkPos is missing
// or full, when no plug is selected, or when the plug's template is missing (the prop stays in
// the inventory then). Otherwise the prop is used up, the plug made under sparkPos, and its id
// answered.
int InsertSelectedPlug(InteractiveBase& socket, eng::Transform* sparkPos);
// Runs the socket's parent's SetAllSonObj again so the new plug passes its taps through it.
void RejoinParent(InteractiveBase& socket);

}  // namespace spark
}  // namespace game
