// storyvideo: a story video filmed in the game's own rooms. Each shot opens a level at one of
// its views, as `roomlock --level N --view K --facing F` does, then moves the camera slowly
// from where the player stands; the frames, drawn off-screen by the engine without the HUD,
// are piped into ffmpeg.
//
//   storyvideo --shots tools/storyvideo/story1.json --video story1
//              --out build/assets/Videos/story1.webm [--ffmpeg /usr/bin/ffmpeg]
//
// The shot list (JSON):
//   {"size": [640, 360], "fps": 24, "shots": [
//     {"level": 1, "view": 0, "facing": 0, "seconds": 4.25,
//      "yaw": [-12, 4], "pitch": [2, 0],   // degrees added to the player's view, start and end
//      "move": [0, 0, 0.6],                // metres over the shot: right, up, forward
//      "fadeIn": 1.5, "fadeOut": 0,        // seconds from / to "fadeColor" (default black)
//      "wash": [0, 0.4], "washColor": [1, 0.85, 0.6]}]}   // a blend towards a colour
// The shots must last at least the video record's endTime: the video panel plays until then.
// Exit code 1 when the list is bad, a level does not open, GL is missing or ffmpeg fails; the
// output is written under a temporary name and renamed only when complete.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/harness/Harness.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/render/UiDrawList.h"
#include "game/app/LevelPreview.h"
#include "game/data/JsonTools.h"
#include "game/data/VideoData.h"

// Passed to posix_spawnp so that ffmpeg runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One entry of the shot list. The two-element arrays hold the value at the start and at the end of
// the shot; the defaults give a still picture without wash or fade.
struct Shot {
    int level = 1, view = 0, facing = 0;
    float seconds = 1;
    float yaw[2] = {0, 0}, pitch[2] = {0, 0};
    eng::Vec3 move{0};
    float fadeIn = 0, fadeOut = 0;
    eng::Vec3 fadeColor{0};
    float wash[2] = {0, 0};
    eng::Vec3 washColor{1};
};

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "storyvideo: %s\n", why.c_str());
    return 1;
}

// A missing key leaves the defaults in out. A list that is too short or holds the wrong type
// throws, and main's try block turns that into an error about the shot file.
void Pair(const json& j, const char* key, float out[2]) {
    if (j.contains(key)) {
        out[0] = j[key].at(0).get<float>();
        out[1] = j[key].at(1).get<float>();
    }
}

// Fails in the same way as Pair: at() throws on fewer than three elements.
eng::Vec3 Vec(const json& j, const char* key, eng::Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    return {j[key].at(0).get<float>(), j[key].at(1).get<float>(), j[key].at(2).get<float>()};
}

// Slow in, slow out.
float Ease(float t) { return t * t * (3 - 2 * t); }

// ffmpeg reading raw RGB frames from a pipe; started without a shell, so no path is ever parsed.
struct Encoder {
    // Stays at -1 until a spawn succeeds, which lets Finish tell that there is no child to wait
    // for.
    pid_t pid = -1;
    // Our writing end of the pipe, owned here and closed by Finish.
    FILE* in = nullptr;

    // Connects a pipe to the child's standard input and keeps the writing end in the member "in".
    // A false return means that no frames can be written.
    bool Start(const std::string& ffmpeg, int w, int h, int fps, const std::string& out) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string size = std::to_string(w) + "x" + std::to_string(h), rate = std::to_string(fps);
        // Raw video has no header, so size, rate and pixel format must be told before "-i". The
        // output format is named as well, because the temporary name ends in ".part" and ffmpeg
        // could not infer it from that.
        std::vector<std::string> args = {ffmpeg, "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                                         "-s", size, "-r", rate, "-i", "-", "-an", "-c:v", "libvpx", "-b:v", "2M",
                                         "-crf", "8", "-deadline", "good", "-cpu-used", "4", "-pix_fmt", "yuv420p",
                                         "-f", "webm", out};
        // These pointers lead into the strings of args, which must stay alive and unchanged until
        // the spawn call returns. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        // If the child kept a copy of the writing end, it would never see the end of its input,
        // and Finish would wait forever.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        int rc = posix_spawnp(&pid, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Only the child reads, so our copy of the reading end goes whether or not the spawn
        // worked.
        close(fds[0]);
        if (rc != 0) {
            close(fds[1]);
            return false;
        }
        in = fdopen(fds[1], "wb");
        return in != nullptr;
    }

    // The pipe is closed before the wait: closing flushes the last frames and gives ffmpeg the end
    // of input that makes it finish the file. The other order would leave both processes waiting
    // for each other.
    bool Finish() {
        if (in) std::fclose(in);
        in = nullptr;
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) return false;
        // An ffmpeg ended by a signal counts as failed, just like one with a non-zero exit code.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// The picture graded for the shot at time t (seconds into it): washed towards a colour, faded.
void Grade(std::vector<uint8_t>& rgb, const Shot& s, float t) {
    float u = s.seconds > 0 ? t / s.seconds : 1;
    float wash = eng::math::Lerp(s.wash[0], s.wash[1], Ease(eng::math::Clamp01(u)));
    float fade = 0;
    // With fadeIn 1.5, the picture at 0.5 s is about two thirds fade colour. If the two fades
    // overlap in a short shot, the stronger one counts.
    if (s.fadeIn > 0 && t < s.fadeIn) fade = std::max(fade, 1 - t / s.fadeIn);
    // For a shot of 4 s with fadeOut 1, the fade begins at 3 s and is half done at 3.5 s.
    if (s.fadeOut > 0 && t > s.seconds - s.fadeOut) fade = std::max(fade, (t - (s.seconds - s.fadeOut)) / s.fadeOut);
    fade = eng::math::Clamp01(fade);
    // Most ungraded frames end here with their bytes untouched.
    if (wash <= 0 && fade <= 0) return;
    for (size_t i = 0; i < rgb.size(); i += 3)
        for (int c = 0; c < 3; c++) {
            float v = static_cast<float>(rgb[i + c]) / 255.0f;
            // Wash comes before fade, so that a full fade reaches exactly fadeColor. A byte of 51
            // is 0.2; a wash of 0.25 towards 1 makes it 0.4, and a fade of 0.5 towards black
            // brings it back to 0.2, or 51.
            v = eng::math::Lerp(v, s.washColor[c], wash);
            v = eng::math::Lerp(v, s.fadeColor[c], fade);
            rgb[i + c] = static_cast<uint8_t>(std::lround(eng::math::Clamp01(v) * 255.0f));
        }
}

}  // namespace

// Checks the options, the shot list and the video's length before it starts the engine or ffmpeg.
// Then it films the shots in order into one encoder and renames the result only if both the
// filming and the encoding succeeded.
int main(int argc, char** argv) {
    std::string shotsFile, videoName, outFile, ffmpeg = "ffmpeg";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--shots") shotsFile = argv[i + 1];
        else if (a == "--video") videoName = argv[i + 1];
        else if (a == "--out") outFile = argv[i + 1];
        else if (a == "--ffmpeg") ffmpeg = argv[i + 1];
        else return Fail("unknown option " + a);
    }
    if (shotsFile.empty() || videoName.empty() || outFile.empty())
        return Fail("usage: storyvideo --shots FILE --video NAME --out FILE.webm [--ffmpeg PATH]");

    json list;
    std::vector<Shot> shots;
    int w = 640, h = 360, fps = 24;
    // Broken JSON, a missing "shots", "level" or "seconds" and values of the wrong type all arrive
    // as exceptions and end in one message.
    try {
        std::ifstream f(shotsFile);
        if (!f) return Fail("cannot read " + shotsFile);
        list = json::parse(f);
        if (list.contains("size")) {
            w = list["size"].at(0).get<int>();
            h = list["size"].at(1).get<int>();
        }
        fps = list.value("fps", 24);
        for (const json& j : list.at("shots")) {
            Shot s;
            s.level = j.at("level").get<int>();
            s.view = j.value("view", 0);
            s.facing = j.value("facing", 0);
            s.seconds = j.at("seconds").get<float>();
            Pair(j, "yaw", s.yaw);
            Pair(j, "pitch", s.pitch);
            s.move = Vec(j, "move", eng::Vec3(0));
            s.fadeIn = j.value("fadeIn", 0.0f);
            s.fadeOut = j.value("fadeOut", 0.0f);
            s.fadeColor = Vec(j, "fadeColor", eng::Vec3(0));
            Pair(j, "wash", s.wash);
            s.washColor = Vec(j, "washColor", eng::Vec3(1));
            shots.push_back(s);
        }
    } catch (const std::exception& e) {
        return Fail(shotsFile + ": " + e.what());
    }
    // The encoder is asked for yuv420p, which stores colour at half the width and height, so both
    // must be even.
    if (w < 16 || h < 16 || w % 2 || h % 2 || fps < 1 || fps > 60) return Fail(shotsFile + ": bad size or fps");

    float total = 0;
    for (auto& s : shots) total += s.seconds;
    // Stays negative when no record has the name, which the check below takes as not found.
    float endTime = -1;
    for (auto& record : game::JsonTools::LoadTable<game::VideoData>("VideoData"))
        if (record->videoName == videoName) endTime = record->endTime;
    if (endTime < 0) return Fail("the video table has no video \"" + videoName + "\"");
    // The small tolerance absorbs rounding from adding up the float durations.
    if (total + 1e-3f < endTime)
        return Fail(shotsFile + ": the shots last " + std::to_string(total) + " s, the video plays " + std::to_string(endTime) + " s");

    // mkdtemp replaces the X's in this array with the name it made, so it must be a writable array
    // and not a string literal.
    char tmpl[] = "/tmp/roomlock-storyvideo-XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("no temporary folder for the preferences");
    std::string dataDir = tmpl;
    // Set before the harness is made and a scene is loaded, so that the run uses the empty
    // temporary folder for its preferences.
    eng::PlayerPrefs::SetDataDir(dataDir);
    // Each way out from here on has to call this. The preferences are closed before their folder
    // is deleted.
    auto cleanUp = [&] {
        eng::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    };

    // The length of one video frame, about 0.042 s at 24 fps, given to the harness as its frame
    // step.
    const float step = 1.0f / static_cast<float>(fps);
    eng::Harness harness({.frameStep = step, .screenWidth = w, .screenHeight = h});
    if (!eng::InitOffscreenGl(w, h)) {
        cleanUp();
        return Fail("no OpenGL context (SDL_VIDEODRIVER=offscreen needs Mesa)");
    }
    if (!eng::SceneManager::LoadScene("start")) {
        cleanUp();
        return Fail("the first scene cannot be loaded");
    }

    fs::create_directories(fs::path(outFile).parent_path());
    // Placed beside the final file, so that the rename at the end stays within one folder.
    std::string partial = outFile + ".part";
    Encoder enc;
    if (!enc.Start(ffmpeg, w, h, fps, partial)) {
        cleanUp();
        return Fail("cannot start " + ffmpeg);
    }

    // Allocated once and refilled for each frame; its size is exactly what ffmpeg takes as one
    // rgb24 picture.
    std::vector<uint8_t> rgba, rgb(static_cast<size_t>(w) * h * 3);
    int written = 0;
    const int totalFrames = static_cast<int>(std::lround(total * static_cast<float>(fps)));
    bool ok = true;
    for (size_t k = 0; k < shots.size() && ok; k++) {
        const Shot& s = shots[k];
        game::LevelPreview::Install({.levelNum = s.level, .view = s.view, .facing = s.facing});
        // Gives the level up to 120 s of stepped frames to open, 2880 of them at 24 fps. These
        // frames are not written to the video.
        for (int i = 0; i < 120 * fps && !game::LevelPreview::Settled() && !game::LevelPreview::Failed(); i++)
            harness.Frame();
        // Catches a reported failure as well as running out of frames.
        if (!game::LevelPreview::Settled()) {
            ok = false;
            std::fprintf(stderr, "storyvideo: shot %zu: level %d view %d did not open\n", k + 1, s.level, s.view);
            break;
        }
        eng::Camera* cam = eng::Camera::main();
        if (!cam) {
            ok = false;
            std::fprintf(stderr, "storyvideo: shot %zu: no camera\n", k + 1);
            break;
        }
        // The player's pose is taken once per shot, and each frame is computed from it afresh, so
        // that the movement does not add up rounding errors or feed on itself.
        const eng::Vec3 basePos = cam->transform->position();
        const eng::Vec3 baseEuler = eng::math::ToEuler(cam->transform->rotation());
        // Pitch is left out so that "forward" in a shot's move stays level even when the player
        // looks down.
        const eng::Quat yawOnly = eng::math::Euler(0, baseEuler.y, 0);
        const eng::Vec3 right = yawOnly * eng::Vec3(1, 0, 0), forward = yawOnly * eng::Vec3(0, 0, 1);
        // Frames are cut on the video's own clock so that shot boundaries fall where the list says.
        float shotStart = 0;
        for (size_t p = 0; p < k; p++) shotStart += shots[p].seconds;
        // Rounding the running time keeps errors from piling up. Two shots of 1.02 s at 24 fps end
        // at frames 24 and 49, whereas rounding each on its own would give only 48.
        int endFrame = k + 1 == shots.size() ? totalFrames
                                             : static_cast<int>(std::lround((shotStart + s.seconds) * static_cast<float>(fps)));
        // The counter runs on across shots, so each one starts at the frame where the last ended.
        for (; written < endFrame; written++) {
            // The game's frame runs before the camera is placed, so the pose set below is the one
            // drawn, even if the game moved the camera.
            harness.Frame();
            // Samples the middle of the frame: the first one at 24 fps is taken at about 0.021 s,
            // counted from the start of the shot.
            float t = (static_cast<float>(written) + 0.5f) / static_cast<float>(fps) - shotStart;
            float u = Ease(eng::math::Clamp01(t / s.seconds));
            eng::Vec3 euler(baseEuler.x + eng::math::Lerp(s.pitch[0], s.pitch[1], u), baseEuler.y + eng::math::Lerp(s.yaw[0], s.yaw[1], u), 0);
            eng::Vec3 pos = basePos + right * (s.move.x * u) + eng::Vec3(0, s.move.y * u, 0) + forward * (s.move.z * u);
            cam->transform->SetPositionAndRotation(pos, eng::math::Euler(euler));
            // The picture without the HUD: the UI is left out of this draw only.
            eng::UiDrawListProvider ui = eng::GetUiDrawListProvider();
            // The provider is put back straight after the draw and before the result is checked,
            // so it is restored on failure too.
            eng::SetUiDrawListProvider(nullptr);
            bool drawn = eng::RenderToPixels(w, h, rgba);
            eng::SetUiDrawListProvider(ui);
            if (!drawn) {
                ok = false;
                std::fprintf(stderr, "storyvideo: frame %d was not drawn\n", written);
                break;
            }
            // Drops the alpha byte, since ffmpeg was told to expect three bytes per pixel.
            for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
                rgb[j] = rgba[i];
                rgb[j + 1] = rgba[i + 1];
                rgb[j + 2] = rgba[i + 2];
            }
            Grade(rgb, s, t);
            if (std::fwrite(rgb.data(), 1, rgb.size(), enc.in) != rgb.size()) {
                ok = false;
                std::fprintf(stderr, "storyvideo: ffmpeg stopped reading\n");
                // Leaves only the frame loop; ok being false then ends the shot loop.
                break;
            }
        }
        std::printf("storyvideo: %s shot %zu (level %d, view %d): frames up to %d\n", videoName.c_str(), k + 1, s.level,
                    s.view, written);
    }
    game::LevelPreview::Uninstall();
    // Called after a failed shot as well, so that the pipe is closed and the child is waited for
    // before its partial file is removed.
    bool encoded = enc.Finish();
    cleanUp();
    std::error_code ec;
    if (!ok || !encoded) {
        fs::remove(partial, ec);
        return Fail(ok ? "ffmpeg failed on " + outFile : "nothing written to " + outFile);
    }
    // An earlier video under the final name stays until this point, so a failed run does not
    // destroy it.
    fs::rename(partial, outFile, ec);
    if (ec) return Fail("cannot rename " + partial + ": " + ec.message());
    std::printf("storyvideo: wrote %s (%d frames, %.2f s at %d fps)\n", outFile.c_str(), written,
                static_cast<double>(written) / fps, fps);
    return 0;
}
