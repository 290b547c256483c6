// The preference store on a disk that fills: a refused write (alone or a batch's commit) is said
// to the player, kept for the rest of the run, saved at the next write that the disk takes, and
// never counted as saved while it is not.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A file system that answers "disk full" to every write while `full` is set: the default
// VFS wrapped, its files wrapped so that only xWrite changes.
std::atomic<bool> full{false};
sqlite3_vfs* real = nullptr;

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};
sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return full ? SQLITE_FULL : Inner(f)->pMethods->xWrite(Inner(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Inner(f)->pMethods->xTruncate(Inner(f), n); }
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int Size(sqlite3_file* f, sqlite3_int64* n) { return Inner(f)->pMethods->xFileSize(Inner(f), n); }
int Lock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); }
int Unlock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); }
int CheckLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int Device(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return Inner(f)->pMethods->xShmMap(Inner(f), i, sz, extend, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), o, n, flags); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Inner(f)->pMethods->xShmUnmap(Inner(f), del); }

const sqlite3_io_methods methods = {2,    Close,     Read,       Write,  Truncate, Sync,       Size,    Lock,
                                    Unlock, CheckLock, Control,  SectorSize, Device, ShmMap, ShmLock, ShmBarrier,
                                    ShmUnmap, nullptr, nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (file->inner->pMethods) file->base.pMethods = &methods;
    return rc;
}

sqlite3_vfs FillingVfs() {
    sqlite3_vfs vfs = *real;
    vfs.zName = "roomlock-filling-disk";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = Open;
    vfs.pNext = nullptr;
    return vfs;
}

class DiskFull : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        real = sqlite3_vfs_find(nullptr);
        vfs = FillingVfs();
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
        char tmpl[] = "/tmp/roomlock-full-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        PlayerPrefs::SetDataDir(dir);
        PlayerPrefs::SetInt("LEVEL_PASS_1", 1);  // progress from before the disk filled
    }
    void TearDown() override {
        full = false;
        PlayerPrefs::Close();
        PlayerPrefs::SetDataDir("");
        sqlite3_vfs_unregister(&vfs);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Reads what the disk holds, as the next run would.
    static void Reopen(const std::string& folder) {
        PlayerPrefs::Close();
        PlayerPrefs::SetDataDir(folder);
    }
    // A finished level, as the completion writes it: one batch.
    static void FinishLevel2() {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("LEVEL_PASS_2", 1);
        PlayerPrefs::SetFloat("LEVEL_MOST_SPEED2", 46.5f);
        PlayerPrefs::SetInt("USER_EYE_NUM", 20);
    }
    sqlite3_vfs vfs{};
    std::string dir;
};

TEST_F(DiskFull, AFinishedLevelWhoseCommitFailsIsSaidKeptAndSavedAtTheNextWrite) {
    full = true;
    FinishLevel2();
    EXPECT_NE(PlayerPrefs::StorageProblem().find("full"), std::string::npos) << PlayerPrefs::StorageProblem();
    // The rest of the run still sees the level passed.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_2"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("LEVEL_MOST_SPEED2"), 46.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 20);
    EXPECT_TRUE(PlayerPrefs::HasKey("LEVEL_PASS_2"));

    // Room again on the disk: the next write takes the unsaved ones with it.
    full = false;
    PlayerPrefs::SetInt("MUSIC_ON", 0);
    Reopen(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_2"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("LEVEL_MOST_SPEED2"), 46.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC_ON", 1), 0);
}

TEST_F(DiskFull, SingleWritesAndRemovalsAreKeptInOrderUntilTheDiskTakesThem) {
    PlayerPrefs::SetInt("HINT_UNLOCK_3", 1);
    full = true;
    PlayerPrefs::SetInt("USER_EYE_NUM", 30);
    PlayerPrefs::DeleteKey("HINT_UNLOCK_3");
    PlayerPrefs::SetInt("USER_EYE_NUM", 40);  // the newest value wins
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey("HINT_UNLOCK_3"));
    EXPECT_FALSE(PlayerPrefs::StorageProblem().empty());

    // A batch that commits while older values wait: its values are newer and stay.
    full = false;
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("USER_EYE_NUM", 50);
    }
    Reopen(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("USER_EYE_NUM"), 50);
    EXPECT_FALSE(PlayerPrefs::HasKey("HINT_UNLOCK_3"));
}

TEST_F(DiskFull, WhatNeverReachedTheDiskIsNotThereNextRun) {
    full = true;
    FinishLevel2();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_2"), 1);
    Reopen(dir);  // closing tries once more, and the disk is still full
    full = false;
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PASS_2"), 0);
}

}  // namespace
