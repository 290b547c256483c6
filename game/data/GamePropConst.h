/*
 * Ids for looking up records in the prop table, next to two values of another sort, the kinds held
 * in a record's propType. Both sorts are plain int, so the compiler accepts a kind where an id is
 * due. The ids must agree with the table's id field, and the numbering has gaps.
 */
#pragma once
// Prop ids that the level scripts and puzzles name, and the two prop kinds.
namespace game {

struct GamePropConst {
    // GamePropDatamanager declares both kinds again with the same values, 1 and 2, so a change
    // here has to be made there too.
    static constexpr int IN_GAME_PROP_TYPE = 1;  // goes into the inventory
    static constexpr int COLLCT_PROP_TYPE = 2;   // a memorial item: raises the level's count
    // From here on the values are prop ids; 4 is matched against GamePropData::id, not propType.
    static constexpr int ID_SPLIERS = 4;
    static constexpr int ID_CORROSIVE_FLUID = 8;
    static constexpr int RED_KEY = 16;
    static constexpr int ID_BUTTON_5 = 18;
    static constexpr int ID_BUTTON_8 = 21;
    static constexpr int ID_KEY_GREEN = 22;
    static constexpr int ID_Fluorescent_agent = 23;
    static constexpr int ID_VALVE = 24;
    static constexpr int ID_Charged_Chainsaw = 27;
    static constexpr int ID_MODEL_HAND = 28;
    static constexpr int ID_RUBY = 29;
    static constexpr int Electronic_component = 30;
    static constexpr int ID_Faucet_valve = 31;
    static constexpr int Strange_sculpture = 32;
    static constexpr int CIRCLE_SPARK_PLUG = 34;
    static constexpr int TRAPEZOID_SPARK_PLUG = 35;
    static constexpr int CUBE_SPARK_PLUG = 36;
    static constexpr int DIAMOND_SPARK_PLUG = 37;
    static constexpr int Electric_drill = 39;
    static constexpr int water_bottle = 43;
    static constexpr int Hoop_prop = 45;
    static constexpr int mathces_prop = 46;
    static constexpr int wooden_box = 47;
    static constexpr int coin_prop = 48;
    static constexpr int Roulette = 49;
    static constexpr int hold_hand = 52;
    static constexpr int weibo_controller = 54;
    static constexpr int Mould_prop = 56;
    static constexpr int Cake_pieces = 58;
    static constexpr int pissa_prop = 59;
    static constexpr int Mould_with_baking_water = 60;
    static constexpr int open_hand = 61;
};

}  // namespace game
