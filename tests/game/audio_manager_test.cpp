// Audio manager: clips by name, pooled one-shot sources, named sources, mute switches.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/audio/UnVariableSourceManager.h"
#include "game/audio/VariableSourceManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Sounds are started through the manager and judged by the audio objects it hands back. Pooled
// sources (AudioType::Variable) move from the in-use buffer to the free buffer once the clip's
// length has passed, and later plays take them from there. Named sources (AudioType::UnVariable)
// stay listed and are found again by name and parent. The fixture registers clips of known length
// before it creates the manager, and time passes only when the harness is run. The derived fixture
// near the end adds a recorder that notes what each play chose.
class AudioTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseRoots({ROOMLOCK_ASSET_DIR});  // the real source template
        AddClip("step", 0.5f);
        AddClip("get", 0.5f);
        AddClip("BGM", 2.0f);
        AddClip("selectLevel", 2.0f);
        AddClip("fire", 1.0f);
        MakeManagerRoot();
        AudioManager::RegistSingleton();
        am = AudioManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // manager.
        ASSERT_NE(am, nullptr);
    }

    // Builds a mono clip of constant level whose sample count fixes its length: 0.5 s at 8000 Hz
    // is 4000 samples. The pool's timing hangs on that length. The clip is stored below "Voices/",
    // while the tests play it by its bare name.
    static void AddClip(const std::string& name, float seconds) {
        const int rate = 8000;
        std::vector<int16_t> samples(static_cast<size_t>(seconds * rate), 1000);
        eng::Resources::Add<eng::AudioClip>("Voices/" + name, eng::AudioClip::FromSamples(name, 1, rate, samples));
    }

    // Counts the children of the common root only; a source played under another parent is not
    // included.
    size_t SourceCount() const { return am->SourcesRoot()->ChildCount(); }
    size_t FreeCount() const { return am->variableManager->canUseBuffer.size(); }
    size_t InUseCount() const { return am->variableManager->inUseBuffer.size(); }

    // Not owned by the fixture. It belongs to an engine object, which one test destroys before its
    // own end.
    AudioManager* am = nullptr;
};

TEST_F(AudioTest, TemplateCarriesASourceAndAnAudioObjectOfTheRequestedKinds) {
    ASSERT_NE(am->audioSourcePre, nullptr);
    // Makes a source directly, without PlayVoice, so the kinds and the parent are checked with no
    // clip involved.
    AudioObject* obj = am->InstantiateAudioSource(AudioType::UnVariable, ClipType::Sound);
    ASSERT_NE(obj, nullptr);
    EXPECT_NE(obj->_audioSource.Get(), nullptr);
    EXPECT_EQ(obj->_AudioType(), AudioType::UnVariable);
    EXPECT_EQ(obj->_ClipType(), ClipType::Sound);
    EXPECT_EQ(obj->transform->parent(), am->SourcesRoot()->transform());
    EXPECT_EQ(am->SourcesRoot()->name, "AudioSources");
}

// ---- mute switches and their crossed-over keys

TEST_F(AudioTest, SwitchesReadFalseWithNothingStoredAndOnlyOneCountsAsTrue) {
    EXPECT_FALSE(am->IsCloseBGM());
    EXPECT_FALSE(am->IsCloseSound());
    EXPECT_FALSE(am->IsCloseVibrate());
    // This is the key that IsCloseBGM reads, so the 2 does reach the getter and still has to count
    // as false.
    eng::PlayerPrefs::SetInt("IS_CLOSE_SOUND", 2);
    EXPECT_FALSE(am->IsCloseBGM());
}

TEST_F(AudioTest, EachSwitchIsStoredUnderItsOwnKey) {
    struct Case {
        const char* what;
        void (AudioManager::*set)(bool);
        bool (AudioManager::*get)() const;
        // The names are crossed: the BGM switch is kept under IS_CLOSE_SOUND and the sound switch
        // under IS_CLOSE_MUSIC. Bringing them into line would make choices already stored apply to
        // the wrong switch.
        const char* key;
    } cases[] = {
        {"IsCloseBGM", &AudioManager::SetIsCloseBGM, &AudioManager::IsCloseBGM, "IS_CLOSE_SOUND"},
        {"IsCloseSound", &AudioManager::SetIsCloseSound, &AudioManager::IsCloseSound, "IS_CLOSE_MUSIC"},
        {"IsCloseVibrate", &AudioManager::SetIsCloseVibrate, &AudioManager::IsCloseVibrate, "IS_CLOSE_VIBRATE"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row wrote; otherwise the check that the other keys are absent
        // would fail from the second row on.
        eng::PlayerPrefs::DeleteAll();
        (am->*c.set)(true);
        EXPECT_TRUE((am->*c.get)());
        // The default of -1 keeps a key that was never written apart from a stored 0.
        EXPECT_EQ(eng::PlayerPrefs::GetInt(c.key, -1), 1);
        for (const char* other : {"IS_CLOSE_SOUND", "IS_CLOSE_MUSIC", "IS_CLOSE_VIBRATE"})
            if (std::string(other) != c.key) {
                EXPECT_FALSE(eng::PlayerPrefs::HasKey(other)) << other;
            }
        (am->*c.set)(false);
        EXPECT_FALSE((am->*c.get)());
        // Switching off stores a 0 and does not remove the key.
        EXPECT_EQ(eng::PlayerPrefs::GetInt(c.key, -1), 0);
    }
}

TEST_F(AudioTest, ClosingMusicSilencesEveryBgmSourceAtOnceAndLeavesSounds) {
    AudioObject* pooledBgm = am->PlayVoice("step");  // all defaults: pooled, BGM (as MoveObj plays)
    // Gives no clip type and so counts as BGM. The four sources cover both clip types, each once
    // pooled and once named.
    AudioObject* music = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    AudioObject* pooledSound = am->PlayVoice("get", AudioType::Variable, nullptr, false, ClipType::Sound);
    AudioObject* fire = am->PlayVoice("fire", AudioType::UnVariable, nullptr, true, ClipType::Sound);
    for (auto* o : {pooledBgm, music, pooledSound, fire}) EXPECT_FALSE(o->Mute());

    // Reaches sources that are already playing and picks them by clip type, whichever manager
    // holds them.
    am->SetIsCloseBGM(true);
    EXPECT_TRUE(pooledBgm->Mute());
    EXPECT_TRUE(music->Mute());
    EXPECT_FALSE(pooledSound->Mute());
    EXPECT_FALSE(fire->Mute());
    EXPECT_TRUE(music->IsPlaying());  // muted sources play on, silently

    am->SetIsCloseBGM(false);
    // The two switches are independent: the BGM sources sound again while the Sound ones go
    // silent.
    am->SetIsCloseSound(true);
    EXPECT_FALSE(pooledBgm->Mute());
    EXPECT_FALSE(music->Mute());
    EXPECT_TRUE(pooledSound->Mute());
    EXPECT_TRUE(fire->Mute());
}

TEST_F(AudioTest, NewAndReusedSourcesTakeTheMuteStateOfTheirClipType) {
    // Set before any source exists, so the mute state has to be applied when a sound is played and
    // not just when the switch changes.
    am->SetIsCloseSound(true);
    AudioObject* a = am->PlayVoice("step", AudioType::Variable, nullptr, false, ClipType::Sound);
    EXPECT_TRUE(a->Mute());
    // Longer than the 0.5 s clip, so the source is back in the pool and the next play has to take
    // it.
    harness->Seconds(0.6f);
    ASSERT_EQ(FreeCount(), 1u);
    AudioObject* b = am->PlayVoice("step", AudioType::Variable, nullptr, false, ClipType::BGM);
    EXPECT_EQ(b, a);
    // The same object comes back as BGM, whose switch is open. A mute left over from its last use
    // would silence it.
    EXPECT_FALSE(b->Mute());
}

// ---- pooled one-shot sources

TEST_F(AudioTest, PooledSourcesReturnAfterTheClipLengthAndAreReusedInReleaseOrder) {
    AudioObject* a = am->PlayVoice(AudioManager::STEP, AudioType::Variable, nullptr, true, ClipType::Sound);
    AudioObject* b = am->PlayVoice(AudioManager::STEP, AudioType::Variable, nullptr, true, ClipType::Sound);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->gameObject->name, "step");
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(InUseCount(), 2u);
    EXPECT_EQ(SourceCount(), 2u);

    // Checks either side of the 0.5 s clip: still in use at 0.4 s, free at 0.6 s.
    harness->Seconds(0.4f);
    EXPECT_EQ(InUseCount(), 2u);  // not before the clip's length
    harness->Seconds(0.2f);
    EXPECT_EQ(InUseCount(), 0u);
    ASSERT_EQ(FreeCount(), 2u);

    // The free sources are handed out first in, first out, so a comes before b and no third source
    // is made.
    AudioObject* c = am->PlayVoice("get", AudioType::Variable, nullptr, true, ClipType::Sound);
    AudioObject* d = am->PlayVoice("get", AudioType::Variable, nullptr, true, ClipType::Sound);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
    EXPECT_EQ(SourceCount(), 2u);
    EXPECT_EQ(c->gameObject->name, "get");
    EXPECT_FALSE(c->Loop());  // the loop flag never reaches the pool
    EXPECT_TRUE(c->IsPlaying());
}

TEST_F(AudioTest, StoppedPooledSourceStillWaitsForTheClipLength) {
    AudioObject* a = am->PlayVoice("step");
    harness->Frames(3);
    // Stopping early does not hand the source back. The return depends on the 0.5 s length, so it
    // is still in use after the first 0.3 s and free after the second.
    a->Stop();
    harness->Seconds(0.3f);
    EXPECT_EQ(InUseCount(), 1u);
    harness->Seconds(0.3f);
    EXPECT_EQ(FreeCount(), 1u);
}

TEST_F(AudioTest, PooledSourceFollowsItsParentAndLeavesThePoolWithIt) {
    eng::GameObject* door = eng::GameObject::Create("Door");
    // The source becomes a child of the door, not of the common root, and so shares the door's
    // fate.
    AudioObject* a = am->PlayVoice("step", AudioType::Variable, door);
    EXPECT_EQ(a->transform->parent(), door->transform());
    eng::Destroy(door);
    harness->Frame();
    // The destroyed source must leave both buffers, or a later play could be given a dead object.
    EXPECT_EQ(InUseCount(), 0u);
    EXPECT_EQ(FreeCount(), 0u);
    // Runs past the clip's length, the moment at which a living source would have gone to the free
    // buffer.
    harness->Seconds(1);  // its end call died with it
    EXPECT_EQ(FreeCount(), 0u);
    EXPECT_NE(am->PlayVoice("step"), nullptr);
}

// ---- named sources

TEST_F(AudioTest, NamedSoundPlayedAgainRestartsTheSameSourceKeepingItsSettings) {
    AudioObject* first = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable, nullptr, true, ClipType::BGM);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject->name, "BGM");
    EXPECT_TRUE(first->Loop());
    harness->Seconds(1);
    float before = first->_audioSource->time();
    // Asks for other settings, no loop and type Sound, but the source already listed keeps the
    // ones from its first play.
    AudioObject* again = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable, nullptr, false, ClipType::Sound);
    EXPECT_EQ(again, first);
    EXPECT_EQ(SourceCount(), 1u);
    EXPECT_TRUE(again->Loop());
    EXPECT_EQ(again->_ClipType(), ClipType::BGM);
    // The clip is 2 s long and had played for about 1 s, so a smaller time shows it began again.
    EXPECT_LT(again->_audioSource->time(), before);
    EXPECT_EQ(am->unVariableManager->curAudioObjList.size(), 1u);
}

TEST_F(AudioTest, StoppedNamedSourcePlaysAgainAsTheSameObject) {
    AudioObject* s = am->PlayVoice(AudioManager::SELECT_LEVEL, AudioType::UnVariable);
    am->StopUnVariVoice(AudioManager::SELECT_LEVEL);
    harness->Frame();
    EXPECT_FALSE(s->IsPlaying());
    // A stopped source stays listed, so playing the name starts the same object again and makes no
    // new one.
    EXPECT_EQ(am->PlayVoice(AudioManager::SELECT_LEVEL, AudioType::UnVariable), s);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioTest, PausedByNameAndFoundOnlyUnderItsOwnParent) {
    eng::GameObject* stove = eng::GameObject::Create("Stove");
    AudioObject* atRoot = am->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, nullptr, true, ClipType::Sound);
    // Same clip, other parent: name and parent together identify a named source, so this makes a
    // second one.
    AudioObject* atStove = am->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, stove, true, ClipType::Sound);
    EXPECT_NE(atRoot, atStove);
    EXPECT_EQ(atStove->transform->parent(), stove->transform());
    EXPECT_EQ(am->GetAudioByRootName("fire", stove), atStove);
    // With no parent given, the lookup means the common root and must not return the one under the
    // stove.
    EXPECT_EQ(am->GetAudioByRootName("fire"), atRoot);
    EXPECT_EQ(am->GetAudioByRootName("BGM"), nullptr);

    // Only the source under the given parent is paused; its namesake at the root plays on.
    am->PauseUnVariVoice(AudioManager::FIRE, stove);
    harness->Frame();
    EXPECT_FALSE(atStove->IsPlaying());
    EXPECT_TRUE(atRoot->IsPlaying());
    am->PlayUnVaAudioObj(atStove);
    EXPECT_TRUE(atStove->IsPlaying());
}

TEST_F(AudioTest, PooledSourceOfTheSameNameIsNotTakenForANamedOne) {
    // This pooled source also carries the clip's name and sits under the same root, so a search by
    // child name alone would wrongly find it.
    AudioObject* pooled = am->PlayVoice("BGM");
    EXPECT_EQ(am->GetAudioByRootName("BGM"), nullptr);
    AudioObject* named = am->PlayVoice("BGM", AudioType::UnVariable);
    EXPECT_NE(named, pooled);
}

TEST_F(AudioTest, NamedSourceNoLongerListedIsNotReusedAndTheNewOneIsControlledByName) {
    AudioObject* old = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    // Empties the list while the old source still hangs under the root, which is why two children
    // are counted below.
    am->unVariableManager->Clear();
    AudioObject* fresh = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(SourceCount(), 2u);
    // From then on the listed one is the one found, restarted and stopped by name.
    EXPECT_EQ(am->PlayVoice(AudioManager::BGM, AudioType::UnVariable), fresh);
    EXPECT_EQ(SourceCount(), 2u);
    am->StopUnVariVoice(AudioManager::BGM);
    EXPECT_FALSE(fresh->IsPlaying());
}

TEST_F(AudioTest, PlayAllLastPauseResumesPausedSourcesAndSkipsDestroyedOnes) {
    eng::GameObject* stove = eng::GameObject::Create("Stove");
    AudioObject* music = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    am->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, stove, true, ClipType::Sound);
    AudioObject* stopped = am->PlayVoice(AudioManager::SELECT_LEVEL, AudioType::UnVariable);
    // Already stopped when everything is paused, so it is not put on the pause list and must not
    // start again on resume.
    stopped->Stop();
    harness->Seconds(0.5f);
    am->PauseAllSources();
    // The music and the stove's fire; the stopped source is left out.
    EXPECT_EQ(am->unVariableManager->PauseAudioList().size(), 2u);
    EXPECT_FALSE(music->IsPlaying());
    float at = music->_audioSource->time();
    // Destroyed while paused, so the resume below meets an entry whose object is gone and has to
    // pass over it.
    eng::Destroy(stove);
    harness->Frame();
    am->UnPauseAllSources();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->_audioSource->time(), at, 0.05f);  // continues where it was
    EXPECT_FALSE(stopped->IsPlaying());
    // Three named sources were made and one went with the stove; the stopped one is still listed.
    EXPECT_EQ(am->unVariableManager->curAudioObjList.size(), 2u);
}

// ---- missing clips, missing template, clearing, end of the run

TEST_F(AudioTest, MissingClipIsCachedAsMissingAndPlayingItKeepsThePoolsSound) {
    AudioObject* a = am->PlayVoice("nosuch");
    ASSERT_NE(a, nullptr);
    // Comes before the lookup by index, which would itself insert a null entry and hide a missing
    // one.
    ASSERT_EQ(am->curAudioDic.count("nosuch"), 1u);
    EXPECT_EQ(am->curAudioDic["nosuch"], nullptr);
    EXPECT_EQ(ErrorsContaining("Voices/nosuch"), 2);  // the engine's line and the game's, once
    harness->Frames(2);
    // Without a clip there is no length to wait for, so the source is free again within two
    // frames.
    EXPECT_EQ(FreeCount(), 1u);
    EXPECT_EQ(am->PlayVoice("nosuch"), a);
    // The null kept in the cache answers the second request, so nothing is loaded or reported
    // again.
    EXPECT_EQ(ErrorsContaining("Voices/nosuch"), 2);

    // A named source is made and reused for a missing clip as well; it just does not play.
    AudioObject* n1 = am->PlayVoice("nosuch", AudioType::UnVariable);
    AudioObject* n2 = am->PlayVoice("nosuch", AudioType::UnVariable);
    EXPECT_EQ(n1, n2);
    EXPECT_FALSE(n1->IsPlaying());
}

TEST_F(AudioTest, WithoutTheTemplateSoundsStillPlayOnPlainSources) {
    // Drops the loaded template, so the play below has to build its source without it and report
    // that once.
    am->audioSourcePre.reset();
    AudioObject* a = am->PlayVoice("step");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(ErrorsContaining("Prefabs/AudioSource"), 1);
}

TEST_F(AudioTest, ClearAllDropsEverySourceAndKeepsTheCache) {
    am->PlayVoice("step");
    am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    eng::GameObject* oldRoot = am->SourcesRoot();
    // Turns false once the object is destroyed, so the old root can be checked without touching a
    // dead pointer.
    eng::Ref<eng::GameObject> oldRef(oldRoot);
    am->ClearAll();
    // Destruction takes effect when a frame runs; the reference is checked only after that.
    harness->Frame();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(InUseCount(), 0u);
    EXPECT_TRUE(am->unVariableManager->curAudioObjList.empty());
    EXPECT_EQ(am->curAudioDic.count("step"), 1u);
    AudioObject* again = am->PlayVoice(AudioManager::BGM, AudioType::UnVariable);
    EXPECT_TRUE(again->IsPlaying());
    // Playing after the clear puts the new source under a fresh root, where it is the only child.
    EXPECT_EQ(SourceCount(), 1u);
}

TEST_F(AudioTest, EndCallbackRunsOnceAfterTheClipLength) {
    AudioObject* obj = am->InstantiateAudioSource(AudioType::Variable, ClipType::Sound);
    int calls = 0;
    // Uses the object's own PlayVoice with a callback. The clip lasts 1 s, so nothing has fired at
    // 0.9 s.
    obj->PlayVoice(am->GetAudioClipByName("fire"), [&] { calls++; });
    harness->Seconds(0.9f);
    EXPECT_EQ(calls, 0);
    // Now 2.4 s in, more than twice the clip's length, which would show a callback that repeats.
    harness->Seconds(1.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(obj->GetClipName(), "fire");
    am->ResetSource(obj);
    EXPECT_EQ(obj->GetClipName(), "");
}

TEST_F(AudioTest, SourceOutlivingTheManagerIsDestroyedQuietly) {
    AudioObject* a = am->PlayVoice("step");
    eng::Ref<AudioObject> ref(a);
    eng::Destroy(am->gameObject);
    harness->Frame();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    // The root of the sources outlives the manager, so a and its parent can still be reached here.
    // The source is then torn down with no manager instance to report to.
    eng::Destroy(a->gameObject->Parent());
    harness->Seconds(1);
    EXPECT_FALSE(ref);
}

}  // namespace

// ---- what the sound table adds: takes, variation, place and room, an object's own sound

class AudioTableTest : public AudioTest {
protected:
    // The base SetUp must come first, since it creates the manager. The button gets four takes,
    // the plain name and the suffixes _2 to _4, which the table can choose between.
    void SetUp() override {
        AudioTest::SetUp();
        // the built takes beside the ones made here
        UseRoots({ROOMLOCK_ASSET_DIR, std::string(ROOMLOCK_BUILD_DIR) + "/assets"});
        for (const char* name : {"button", "button_2", "button_3", "button_4", "finish", "openGate", "lid", "error"}) AddClip(name, 0.2f);
        AudioManager::playRecorder = [this](const AudioManager::PlayRecord& r) { heard.push_back(r); };
    }
    void TearDown() override {
        // The recorder is static and holds this fixture's pointer. It is cleared before the base
        // teardown so that no later play writes into a fixture that is gone.
        AudioManager::playRecorder = nullptr;
        AudioTest::TearDown();
    }
    // One record for each play, in the order played; the tests rely on that order when they index
    // it.
    std::vector<AudioManager::PlayRecord> heard;
};

TEST_F(AudioTableTest, AnOftenPlayedSoundNeverRepeatsItselfTwiceInARow) {
    // Interleaves two sounds, so each has to be compared with its own last play and not with the
    // record just before it.
    for (int i = 0; i < 40; i++) {
        am->PlayVoice(AudioManager::BUTTON, AudioType::Variable, nullptr, false, ClipType::Sound);
        am->PlayVoice(AudioManager::ERROR, AudioType::Variable, nullptr, false, ClipType::Sound);
        harness->Frames(15);
    }
    std::set<std::string> takes;
    // These point into the recorded list, which is safe to do because nothing is played, and so
    // nothing added, during the loop below.
    const AudioManager::PlayRecord* lastButton = nullptr;
    const AudioManager::PlayRecord* lastError = nullptr;
    for (const auto& r : heard) {
        // A reference to the pointer itself, so the assignment at the end of the loop updates the
        // right sound's last play.
        const AudioManager::PlayRecord*& last = r.sound == "button" ? lastButton : lastError;
        if (r.sound == "button") {
            takes.insert(r.clip);
            if (last) {
                EXPECT_NE(r.clip, last->clip) << "the same take twice in a row";
            }
        }
        if (last) {
            // Asked of both sounds: the same take may come again for the error sound, but then
            // pitch or volume must differ.
            EXPECT_FALSE(r.clip == last->clip && r.pitch == last->pitch && r.volume == last->volume) << r.sound << " repeated";
        }
        EXPECT_GE(r.pitch, 1.0f);  // raised only: never outlasts its clip
        last = &r;
    }
    EXPECT_EQ(takes.size(), 4u) << "every take is heard";
}

TEST_F(AudioTableTest, ARoomSoundPlaysAtItsObjectInTheRoomAndTheInterfaceFlatAndDry) {
    eng::GameObject* door = eng::GameObject::Create("Door");
    door->transform()->SetPosition({2, 0, -3});
    AudioObject* creak = am->PlayVoice(AudioManager::OPEN_GATE, AudioType::Variable, door, false, ClipType::Sound);
    AudioObject* done = am->PlayVoice(AudioManager::FINISH, AudioType::Variable, nullptr, false, ClipType::Sound);
    ASSERT_TRUE(creak && done);
    EXPECT_FLOAT_EQ(creak->SpatialBlend(), 1);
    // The sound in the room goes fully to the reverb and the interface sound not at all.
    EXPECT_FLOAT_EQ(creak->_audioSource->reverbSend, 1);
    EXPECT_EQ(glm::length(creak->transform->position() - eng::Vec3(2, 0, -3)), 0.f);
    EXPECT_FLOAT_EQ(done->SpatialBlend(), 0);
    EXPECT_FLOAT_EQ(done->_audioSource->reverbSend, 0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].placed);
    EXPECT_EQ(heard[0].actingObject, "Door");
    EXPECT_FALSE(heard[1].placed);
    // a source taken again from the pool starts flat and dry, whatever it played before, and
    // sounds from its new object, not from where the last one was
    harness->Seconds(1.5f);
    // Both sources are free by now, so this play may get the one that was placed at the door, and
    // its blend and reverb must have been set back.
    AudioObject* again = am->PlayVoice(AudioManager::FINISH, AudioType::Variable, nullptr, false, ClipType::Sound);
    EXPECT_FLOAT_EQ(again->SpatialBlend(), 0);
    EXPECT_FLOAT_EQ(again->_audioSource->reverbSend, 0);
    eng::GameObject* lid = eng::GameObject::Create("Lid");
    lid->transform()->SetPosition({-1, 1, 0});
    // every free source somewhere else first
    eng::GameObject* sourceRoot = am->SourcesRoot();
    // Lets the last play end, so its source is back under the root before the children are moved.
    harness->Seconds(1.5f);
    ASSERT_GT(sourceRoot->ChildCount(), 0u);
    // Puts them all far from the lid; a source that kept its old place would be caught by the
    // distance check.
    for (size_t i = 0; i < sourceRoot->ChildCount(); i++) sourceRoot->Child(i)->transform()->SetPosition({9, 9, 9});
    AudioObject* knock = am->PlayVoice(AudioManager::OPEN_GATE, AudioType::Variable, lid, false, ClipType::Sound);
    EXPECT_LT(glm::length(knock->transform->position() - eng::Vec3(-1, 1, 0)), 1e-5f);
}

TEST_F(AudioTableTest, AnObjectAnswersAGenericSoundWithItsOwnAndAMissingOneFallsBack) {
    eng::GameObject* box = eng::GameObject::Create("gaizi");
    // The sound is played on this child, while the name that has a sound of its own belongs to its
    // parent. The lookup therefore has to climb the hierarchy.
    eng::GameObject* hinge = eng::GameObject::Create("hinge", box->transform());
    eng::GameObject* door = eng::GameObject::Create("door");
    am->PlayVoice(AudioManager::OPEN_GATE, AudioType::Variable, hinge, false, ClipType::Sound);  // inside the lid
    am->PlayVoice(AudioManager::OPEN_GATE, AudioType::Variable, door, false, ClipType::Sound);
    am->PlayVoice("nameless", AudioType::Variable, nullptr, false, ClipType::Sound);  // not in the table
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].played, "lid");
    // Searching backwards from position 0 is a starts-with test, so any take of the lid sound is
    // accepted.
    EXPECT_EQ(heard[0].clip.rfind("lid", 0), 0u);
    // This object has no sound of its own in the table, so the generic one is kept.
    EXPECT_EQ(heard[1].played, "openGate");
    EXPECT_EQ(heard[2].played, "nameless");
    EXPECT_EQ(heard[2].clip, "");  // no clip, and the pool goes on
    // No frame has run yet, so even the play without a clip still holds its source.
    EXPECT_EQ(InUseCount(), 3u);
}
