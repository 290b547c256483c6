#pragma once
// The names of the events on the EventDispatcher bus.
namespace game {

enum class EventNameList {
    RefreshBackCameraBtn = 0,  // the camera's move stack changed
    CameraResetPosEvent = 1,   // the camera is back at the level view
    RefreshEyeNum = 2,         // the eye balance was written
    RefreshMainUiText = 3,     // the language changed
    EndStoryBgPanel = 4,       // the story panel was destroyed
    EndNamePanel = 5,          // a player name was saved
};

}  // namespace game
