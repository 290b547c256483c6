// Stores the game did not write as it left them: a damaged page, another program's database,
// hand-edited values. What reads is kept, the player is told, and nothing foreign is changed.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each test works on a store in its own temporary folder. PlayerPrefs is static, so SetUp closes
// whatever an earlier test left open. The tests touch the file directly only while the store is
// closed, and then call SetDataDir to open it as a new run would.
class StoreOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        char tmpl[] = "/tmp/roomlock-salvage-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the template must be a writable
        // array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/prefs.sqlite";
    }
    void TearDown() override {
        // The store is closed before its folder is removed, and the error_code overload keeps a
        // failed removal from throwing.
        PlayerPrefs::Close();
        PlayerPrefs::SetDataDir("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Works through its own connection, outside PlayerPrefs, and creates the file if there is
    // none.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Answers -1 when the file can't be opened or the query fails, so an expected 0 really means
    // "no rows". Opening read-only keeps the check from creating or changing the file.
    int Count(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        int n = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // The statement goes first, because sqlite3_close refuses a connection that still has one;
        // finalizing null does nothing.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    int AsideFiles() const {
        int n = 0;
        // rfind from position 0 can match only at the start of the name, so this is a prefix test
        // whose bool adds 0 or 1.
        for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0;
        return n;
    }
    std::string dir, file;
};

TEST_F(StoreOnDisk, OneDamagedPageCostsOnlyItsRowsAndIsSaidOnce) {
    PlayerPrefs::SetDataDir(dir);
    // 400 values of 40 characters make 16000 bytes of text, enough to spread the rows over several
    // pages.
    const int keys = 400;
    {
        PlayerPrefs::Batch batch;
        for (int i = 0; i < keys; i++) PlayerPrefs::SetString("KEY_" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    PlayerPrefs::Close();  // the last connection folds the log into the file
    auto size = fs::file_size(file);
    ASSERT_GE(size, 4u * 4096);
    {
        // Garbage over one page in the middle of the table.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Rounds down to a page start: a file of 40960 bytes has 10 pages, so page index 5 at byte
        // 20480 is overwritten. With at least four pages the index is 2 or more, which spares the
        // first page with the SQLite header and the schema.
        f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
        std::string junk(4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    PlayerPrefs::SetDataDir(dir);
    int kept = 0;
    for (int i = 0; i < keys; i++) kept += PlayerPrefs::HasKey("KEY_" + std::to_string(i));
    EXPECT_GT(kept, keys / 2) << "most rows live on other pages";
    // Some rows must be missing, or the garbage missed the table and the test proved nothing.
    EXPECT_LT(kept, keys);
    std::string said = PlayerPrefs::StorageProblem();
    EXPECT_NE(said.find("recovered"), std::string::npos) << said;
    EXPECT_EQ(AsideFiles(), 1) << "the damaged file is kept beside the new one";
    // The salvaged store is a working one.
    PlayerPrefs::SetInt("USER_EYE_NUM", 7);
    PlayerPrefs::Close();
    PlayerPrefs::SetDataDir(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 7);
    // The message belongs to the run that did the salvage; the next opening finds a sound file and
    // has nothing to say.
    EXPECT_TRUE(PlayerPrefs::StorageProblem().empty());
}

TEST_F(StoreOnDisk, ANonStoreFileIsSetAsideWithAMessage) {
    std::ofstream(file) << "this is a note, not a database, and it is long enough to have a header";
    PlayerPrefs::SetDataDir(dir);
    PlayerPrefs::SetInt("LEVEL_PASS_1", 1);
    EXPECT_FALSE(PlayerPrefs::StorageProblem().empty());
    EXPECT_EQ(AsideFiles(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_1"), 1);
}

TEST_F(StoreOnDisk, AnotherProgramsDatabaseIsLeftExactlyAsItWas) {
    // A valid database without a prefs table: it reads well, so it must be neither set aside as
    // damaged nor given a new table.
    Sql("CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('Ada', '123')");
    PlayerPrefs::SetDataDir(dir);
    PlayerPrefs::SetInt("LEVEL_PASS_1", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_1"), 1) << "the run goes on in memory";
    EXPECT_NE(PlayerPrefs::StorageProblem().find("another program"), std::string::npos) << PlayerPrefs::StorageProblem();
    PlayerPrefs::Close();
    EXPECT_EQ(AsideFiles(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM contacts"), 1);
}

TEST_F(StoreOnDisk, HandEditedIntegersBeyondTheRangeReadAsTheNearestLimit) {
    PlayerPrefs::SetDataDir(dir);
    PlayerPrefs::SetInt("USER_EYE_NUM", 1);
    PlayerPrefs::SetInt("OTHER", 1);
    PlayerPrefs::Close();
    // SQLite integers hold 64 bits, so both values are stored as written. Cut to 32 bits,
    // 99999999999 would read as 1215752191, a plausible but wrong number, so the read has to
    // clamp.
    Sql("UPDATE prefs SET ival = 99999999999 WHERE key = 'USER_EYE_NUM'; UPDATE prefs SET ival = -99999999999 WHERE key = 'OTHER'");
    PlayerPrefs::SetDataDir(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("OTHER"), INT_MIN);
}

}  // namespace
