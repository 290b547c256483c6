/*
 * Names for ids that DialogDataManager::GetDataById looks up in the loaded dialog table. The
 * compiler checks no number here against that table: an id without a record yields null and one
 * logged error, so renumbering a line means changing both places.
 */
#pragma once
// Dialog ids that the level scripts and panels show by name.
namespace game {

struct DialogDataConst {
    static constexpr int open_fence_door = 10001;
    static constexpr int change_another_angle = 10002;
    static constexpr int door_is_locked = 10003;
    static constexpr int unable_take_out = 10004;
    static constexpr int weibo_be_stand = 10005;
    static constexpr int open_gate = 10006;
    // With 10007 the lookup compares each record's id in file order, so if two records carried it,
    // the earlier one would be shown.
    static constexpr int nothing_happened = 10007;  // also the answer when no recipe matches
    static constexpr int power_up = 10008;
    static constexpr int sofa_move = 10009;
    static constexpr int fallen_obj = 10010;
    static constexpr int cant_climp_up = 10011;
    static constexpr int obj_be_moving = 10012;
    static constexpr int need_drain = 10013;
    static constexpr int fridge_rot = 10014;
    static constexpr int locked = 10015;
    static constexpr int password_fault = 10016;
    static constexpr int gate_closed = 10017;
    static constexpr int gate_open = 10018;
    static constexpr int nothing_here = 10019;
    static constexpr int remove_screw = 10020;
    static constexpr int get_in_garbon_tip = 10021;
    static constexpr int joystick_tip = 10022;
    static constexpr int open_chess = 10023;
    static constexpr int open_circuit = 10024;
    static constexpr int cannt_open = 10025;
    static constexpr int fire_bird = 10026;
};

}  // namespace game
