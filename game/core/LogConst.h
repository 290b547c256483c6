#pragma once
// Compile-time switches of diagnostic output by category; all off. Output guarded by
// `if constexpr (LogConst::X)` is not built into the program.
namespace game {

struct LogConst {
    static constexpr bool LOG_DEBUG = false;
    static constexpr bool GAME_DEBUG = false;
    static constexpr bool LOAD_SPRITE_LOG = false;
    static constexpr bool LANGUAGE_LOG = false;
    static constexpr bool TK_LOG = false;
    static constexpr bool AD_LOG = false;
    static constexpr bool FSM_LOG = false;
    static constexpr bool AUDIO_LOG = false;
    static constexpr bool OBJPOOL_LOG = false;
    static constexpr bool DATA_CONFIG_LOG = false;
    static constexpr bool SINGLE_LOG = false;
    static constexpr bool CHANNEL_LOG = false;
};

}  // namespace game
