#pragma once
// LevelControl1: the yard behind the chained fence. Runs the first-play story and the guide before
// the opening dialog, and decides the level's exceptions: the car only from the front, nothing past
// the fence until the chain is cut, the door opened by the corrosive fluid and then left through.
#include <string>

#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class InteractiveBase;

class LevelControl1 : public LevelBaseControl {
public:
    bool isShowGuide = false;         // the guide was closed during this visit (not stored)
    bool isRound1FenceOpen = false;   // the chain was cut and the fence gate opened
    bool isRound1RoomOpen = false;    // the door was eaten open with the corrosive fluid
    eng::Ref<eng::GameObject> chain_prop;   // "round1/Container/FenceGate/Iron chain_props"
    eng::Ref<InteractiveBase> fenceGate;    // "round1/Container/FenceGate/Fence_03_props"

    // The opening story has been shown to the end (stored; setting stores true).
    static bool HaveOpenStoryBg();
    static void SetHaveOpenStoryBg();

    LevelControl1();

    void PlayBgmIn() override;
    void ShowOpenDialog() override;

    void InitRound1();
    void StartProcessLogic();

protected:
    void Awake() override;
    void Start() override;

private:
    bool TapCar();
    bool TapFences();
    bool TapChain();
    bool TapPastTheFence();
    bool TapDoor();
};

}  // namespace game
