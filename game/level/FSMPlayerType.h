/*
 * Numbers states from 0 without gaps, as ids used for list positions require.
 */
#pragma once
namespace game {
enum class FSMPlayerType { FSM_IDLE = 0, FSM_RUN = 1, FSM_JUMP = 2, FSM_SPECIAL_JUMP = 3, FSM_SUSPEND = 4 };
}
