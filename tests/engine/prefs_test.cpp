// The preference store: values and defaults per kind, persistence across a reopen and a
// killed writer, and a damaged file set aside.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Drives the preference store through its static calls, giving each test a temporary folder of its
// own. The store opens again on the next use after Close, so closing and then reading takes the
// part of a restart. Two tests fork a child that writes and is killed with SIGKILL, after which
// the parent reads what reached the disk. Others put a foreign or garbage file, or a blocked path,
// in the store's place and check both the values and the logged error or problem text. The store's
// state is static and outlives a fixture, so TearDown closes it before the folder goes.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/roomlock-prefs-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array, and dir
        // may copy it only after the call.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        PlayerPrefs::SetDataDir(dir + "/data");  // a folder that does not exist yet
    }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::SetDataDir("");
        // The error_code overload reports a failed removal instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

TEST_F(PrefsTest, EachKindReadsBackAndAbsentKeysAnswerTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("LEVEL_MOST_SPEED1", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("USER_NAME", "???"), "???");
    EXPECT_FALSE(PlayerPrefs::HasKey("USER_NAME"));

    PlayerPrefs::SetInt("USER_EYE_NUM", -42);
    PlayerPrefs::SetFloat("LEVEL_MOST_SPEED1", 75.25f);
    // Multi-byte characters, both kinds of quote and a statement end make this text break or
    // change if it were pasted into SQL rather than stored as plain data.
    PlayerPrefs::SetString("USER_NAME", "小明 'O''Brien\"; DROP TABLE prefs; --");
    PlayerPrefs::SetString("EMPTY", "");
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("LEVEL_MOST_SPEED1"), 75.25f);
    EXPECT_EQ(PlayerPrefs::GetString("USER_NAME"), "小明 'O''Brien\"; DROP TABLE prefs; --");
    // A key set to empty text still counts as present, so the read gives the stored text and not
    // the default x.
    EXPECT_TRUE(PlayerPrefs::HasKey("EMPTY"));
    EXPECT_EQ(PlayerPrefs::GetString("EMPTY", "x"), "");
    EXPECT_EQ(PlayerPrefs::FilePath(), dir + "/data/prefs.sqlite");
    EXPECT_TRUE(fs::exists(PlayerPrefs::FilePath()));
}

TEST_F(PrefsTest, AKeyHoldsOneValueAndOtherKindsConvertOrDefault) {
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", -2.75f);
    PlayerPrefs::SetString("s", "12");
    // The defaults passed below (-1, -1.0f, dflt) differ from the stored values, so finding one in
    // a row means that the kind does not convert. For f, -2.75 becomes -2; rounding down would
    // give -3.
    const Case cases[] = {
        {"i", 3, 3.0f, "dflt"},         // int reads as float
        {"f", -2, -2.75f, "dflt"},      // float reads as int, toward zero
        {"s", -1, -1.0f, "12"},         // text never reads as a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asText);
    }
    PlayerPrefs::SetString("i", "now text");  // another kind replaces the value
    // The answer 9 shows that the old integer 3 is gone and not kept beside the text.
    EXPECT_EQ(PlayerPrefs::GetInt("i", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
}

TEST_F(PrefsTest, ValuesSurviveClosingAndMovingBetweenFolders) {
    PlayerPrefs::SetInt("IS_LEVEL_PASS1", 1);
    // One key is a prefix of the other and they hold different values, so a loose match would
    // show. Reading the stored 0 with default 5 also tells a saved zero from an absent key.
    PlayerPrefs::SetInt("IS_LEVEL_PASS11", 0);
    PlayerPrefs::SetString("CUR_LANGUAGE_TYPE", "ENGLISH");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    // No call opens the store explicitly after Close; this read does it and must find the values
    // on disk.
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LEVEL_PASS1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LEVEL_PASS11", 5), 0);
    EXPECT_EQ(PlayerPrefs::GetString("CUR_LANGUAGE_TYPE"), "ENGLISH");

    // The folder changes while the store is open, so values from the old folder must not show
    // through in the new one.
    PlayerPrefs::SetDataDir(dir + "/other");
    EXPECT_FALSE(PlayerPrefs::HasKey("IS_LEVEL_PASS1"));
    PlayerPrefs::SetDataDir(dir + "/data");
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LEVEL_PASS1"), 1);
}

TEST_F(PrefsTest, TheDataFolderFollowsXdgThenHome) {
    PlayerPrefs::SetDataDir("");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied at once because setenv may invalidate the pointer from getenv. Afterwards
    // oldXdg serves only to tell whether the variable was set.
    std::string keepXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(PlayerPrefs::DataDir(), "/srv/xdg/roomlock");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only absolute paths count
    EXPECT_EQ(PlayerPrefs::DataDir(), std::string(std::getenv("HOME")) + "/.local/share/roomlock");
    // The environment belongs to the whole process, so later tests would see a leftover value. A
    // variable that was absent is removed, not set to empty.
    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    PlayerPrefs::SetDataDir(dir + "/data");
}

TEST_F(PrefsTest, AWriterKilledRightAfterItsLastWriteLosesNothing) {
    constexpr int kKeys = 200;
    // An SQLite connection must not be carried across a fork, so the store is closed first and
    // parent and child each open their own.
    PlayerPrefs::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child calls neither Save nor Close, so each write has to reach the file by itself.
        // Text lengths run from 0 to 49, which makes S0, S50, S100 and S150 empty.
        for (int i = 0; i < kKeys; i++) {
            PlayerPrefs::SetInt("K" + std::to_string(i), i * 3);
            PlayerPrefs::SetString("S" + std::to_string(i), std::string(i % 50, 'x'));
        }
        // SIGKILL cannot be caught, so no destructor or exit handler gets to flush anything.
        raise(SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    // Waiting for the child means its file locks are gone before the parent reads. The signal
    // checks prove that it got as far as the raise, since a failure on the way would end it
    // differently.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    for (int i = 0; i < kKeys; i++) {
        // The defaults -1 and "-" can never equal an expected value, so a lost key fails even at i
        // = 0, where 0 and empty text are expected.
        ASSERT_EQ(PlayerPrefs::GetInt("K" + std::to_string(i), -1), i * 3) << i;
        ASSERT_EQ(PlayerPrefs::GetString("S" + std::to_string(i), "-"), std::string(i % 50, 'x')) << i;
    }
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // integrity_check answers a single row reading ok when it finds the database file sound.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    // The column text belongs to the statement, so it is compared before this call; and the
    // statement must be finalized before the connection can close.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PrefsTest, AKillInsideABatchKeepsNoneOfItsWritesAndAfterItKeepsAll) {
    // This value is committed before the first fork, giving the killed batch something older to
    // fall back to.
    PlayerPrefs::SetInt("EYES", 10);
    PlayerPrefs::Close();
    // The killed case has to come first: the other one leaves PASS and BEST on disk, and the
    // absence checks would then fail.
    for (bool killInside : {true, false}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                // The batch commits when this scope ends. The second raise stands after the
                // closing brace, so there the commit has already happened.
                PlayerPrefs::Batch outer;
                PlayerPrefs::SetInt("PASS", 1);
                {
                    PlayerPrefs::Batch inner;  // nested: commits nothing by itself
                    PlayerPrefs::SetInt("BEST", 42);
                }
                // By now the inner batch has ended, so BEST would survive if the inner one
                // committed on its own.
                if (killInside) raise(SIGKILL);
                PlayerPrefs::SetInt("EYES", 25);
            }
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (killInside) {
            EXPECT_FALSE(PlayerPrefs::HasKey("PASS"));
            EXPECT_FALSE(PlayerPrefs::HasKey("BEST"));
            EXPECT_EQ(PlayerPrefs::GetInt("EYES"), 10);
        } else {
            EXPECT_EQ(PlayerPrefs::GetInt("PASS"), 1);
            EXPECT_EQ(PlayerPrefs::GetInt("BEST"), 42);
            EXPECT_EQ(PlayerPrefs::GetInt("EYES"), 25);
        }
        // Closed again so that the next pass forks without an open connection.
        PlayerPrefs::Close();
    }
}

// A store that cannot be written (here: its journal's place taken by a folder, which stops even
// root) is still read: the player sees their progress, and is told once that nothing is saved.
TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsStillReadAndSaysSo) {
    PlayerPrefs::SetInt("USER_EYE_NUM", 77);
    PlayerPrefs::SetString("NAME", "Ada");
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::StorageProblem(), "");
    PlayerPrefs::Close();
    // SQLite's write-ahead log is named after the database with -wal added. The last close
    // normally removes that file, which leaves the name free for a folder.
    fs::create_directory(PlayerPrefs::FilePath() + "-wal");
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 77);
    EXPECT_EQ(PlayerPrefs::GetString("NAME"), "Ada");
    EXPECT_NE(PlayerPrefs::StorageProblem().find("progress is shown"), std::string::npos) << PlayerPrefs::StorageProblem();
    PlayerPrefs::SetInt("USER_EYE_NUM", 80);  // kept for this run only
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 80);
    // Closing drops the 80 held for this run. With the folder gone too, the next read opens the
    // file normally and finds 77.
    PlayerPrefs::Close();
    fs::remove(PlayerPrefs::FilePath() + "-wal");
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 77) << "the file on disk was left untouched";
}

TEST_F(PrefsTest, AStoreWithAForeignTableLayoutIsMovedAside) {
    PlayerPrefs::Close();
    // SetUp only names this folder, and SQLite does not create parent folders, so the test makes
    // it.
    fs::create_directories(dir + "/data");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PlayerPrefs::FilePath().c_str(), &db), SQLITE_OK);
    // This is a sound database whose table has the expected name but other columns, so neither a
    // damage check nor creating the table only if absent would notice it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, value TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    PlayerPrefs::SetInt("USER_EYE_NUM", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 5);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 5) << "the fresh store is on disk, not in memory";
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(dir + "/data"))
        movedAside |= e.path().filename().string().find("prefs.sqlite.corrupt-") == 0;
    EXPECT_TRUE(movedAside);
}

TEST_F(PrefsTest, AGarbageFileIsMovedAsideAndAFreshStoreWorks) {
    PlayerPrefs::Close();
    fs::create_directories(dir + "/data");
    {
        std::ofstream out(PlayerPrefs::FilePath(), std::ios::binary);
        out << "this is not a database, just some bytes left by something else";
        // The low byte of i * 7 runs through all 256 values, and these 4096 bytes alone exceed the
        // 4000 checked below.
        for (int i = 0; i < 4096; i++) out.put(static_cast<char>(i * 7));
    }
    // The error count is shared by the whole process, so only its growth from here says anything.
    int errors = Log::ErrorCount();
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM", 3), 3);
    EXPECT_GT(Log::ErrorCount(), errors);
    PlayerPrefs::SetInt("USER_EYE_NUM", 10);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 10);  // the fresh store is on disk

    int aside = 0;
    for (auto& e : fs::directory_iterator(dir + "/data"))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
            aside++;
            EXPECT_GT(fs::file_size(e.path()), 4000u);  // kept whole for whoever wants it
        }
    // Exactly one file shows that the reopen above accepted the fresh store and did not set it
    // aside as well.
    EXPECT_EQ(aside, 1);
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeFallsBackToMemoryForTheRun) {
    {
        std::ofstream blocker(dir + "/file");
        blocker << "x";
    }
    // Making a folder below a plain file fails even for root, which removing permissions would not
    // ensure.
    PlayerPrefs::SetDataDir(dir + "/file/sub");  // a path through a plain file
    // Counted after SetDataDir, so the error has to come from the first use of the store.
    int errors = Log::ErrorCount();
    PlayerPrefs::SetInt("A", 5);
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 5);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("A", -1), -1);  // memory only
}

}  // namespace
