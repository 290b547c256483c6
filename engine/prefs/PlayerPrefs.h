#pragma once
// PlayerPrefs: the key-value preference store (32-bit int, float, text by key), on SQLite in
// the user's data folder: $XDG_DATA_HOME/roomlock/ or ~/.local/share/roomlock/, or the folder
// given with SetDataDir (--data-dir, tests). WAL with synchronous=NORMAL; each write is
// committed, so nothing is lost on a crash. A read of an absent key answers the default.
// A key holds one value; writing another kind replaces it. Main thread only.
#include <string>

namespace eng {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();  // a no-op: every write is already committed

    // What one event writes together is committed together: writes inside the scope of a Batch
    // become one transaction, committed when the outermost Batch ends (a crash before that keeps
    // none of them). Batches nest.
    //   { PlayerPrefs::Batch batch; SetInt("LEVEL_PASS_3", 1); SetInt("USER_EYE_NUM", eyes); }
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // "" while the store works; otherwise what the player should be told, once (the data folder
    // cannot be written or the store cannot be used). Also said on stderr when it happens.
    static std::string StorageProblem();
    // The kind of what StorageProblem says, for the player's own language.
    enum class Issue { None, CannotWrite, DiskFull, Salvaged, StartedAfresh, Foreign };
    static Issue StorageIssue();

    // Where the store lives; takes effect on the next access (closes an open store).
    static void SetDataDir(const std::string& dir);
    static std::string DataDir();
    static std::string FilePath();
    static void Close();
};

}  // namespace eng
