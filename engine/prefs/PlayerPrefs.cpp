// The preference store on SQLite: one table, WAL with synchronous=NORMAL, every write its own
// committed statement through prepared statements with bound parameters.
//
// A file that is not a database (or fails its check) is moved aside as
// "prefs.sqlite.corrupt-<timestamp>" and a fresh store started; if no file can be used at all
// the run keeps its preferences in memory and says so.
#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include <pwd.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/prefs/SavedData.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

enum class Kind { Int = 1, Float = 2, Text = 3 };

// A value written but not (yet) on disk. `deleted` marks a key removed.
struct Unsaved {
    Kind kind = Kind::Int;
    int ival = 0;
    double fval = 0;
    std::string sval;
    bool deleted = false;
};

struct Store {
    std::recursive_mutex mutex;  // the header asks for the main thread; this keeps a stray caller safe
    std::string dataDirOverride;
    sqlite3* db = nullptr;
    bool opened = false;  // an open was tried (successful or in memory)
    bool inMemory = false;
    std::string problem;  // what was said to the player about the store, once a run
    PlayerPrefs::Issue issue = PlayerPrefs::Issue::None;
    int batchDepth = 0;  // open Batch scopes; the outermost one commits
    // A write the disk refused stays here, read back before the file, for the rest of the run;
    // every later write tries to save it again. The open batch's writes are kept too, so a
    // commit that fails loses none of them.
    std::map<std::string, Unsaved> unsaved;
    std::map<std::string, Unsaved> batchWrites;
    bool batchFailed = false;
    std::string file;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
};
Store& S() {
    static Store s;
    return s;
}

std::string HomeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

void CloseDb(Store& s) {
    for (sqlite3_stmt** st : {&s.get, &s.put, &s.has, &s.del, &s.delAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Foreign: another program's database, which is left exactly as it is.
enum class OpenResult { Ok, Damaged, Failed, Foreign };

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool HasOurLayout(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) != SQLITE_OK) return false;
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(st, 1)) columns += std::string(reinterpret_cast<const char*>(name)) + ",";
    sqlite3_finalize(st);
    return columns == "key,kind,ival,fval,sval,";
}

bool HasForeignTablesOnly(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT sum(name = 'prefs'), sum(name <> 'prefs') FROM sqlite_master WHERE type = 'table'";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    bool foreign = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0 && sqlite3_column_int(st, 1) > 0;
    sqlite3_finalize(st);
    return foreign;
}

// Opens `file` (":memory:" too) and prepares everything. Damaged: the file is not a sound
// database (it may be moved aside); Failed: anything else (permissions, disk), left alone.
OpenResult OpenAt(Store& s, const std::string& file, std::string& why) {
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
        CloseDb(s);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(s.db, 1);
    if (file != ":memory:" && sqlite3_db_readonly(s.db, "main") == 1) {
        why = "the store file is read-only";
        CloseDb(s);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(s.db, 2000);
    auto fail = [&](const char* step, int code) {
        why = std::string(step) + ": " + sqlite3_errmsg(s.db);
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // The first statement that reads the file is where a foreign file shows itself.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail("check", rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail("check", rc);
    if (verdict != "ok") {
        why = "integrity check failed: " + verdict;
        CloseDb(s);
        return OpenResult::Damaged;
    }
    auto exec = [&](const char* sql) { return sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr); };
    if (file != ":memory:" && (rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail("journal mode", rc);
    if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail("synchronous", rc);
    // Another program's database keeps its own tables and no "prefs": leave it as it is.
    if (file != ":memory:" && HasForeignTablesOnly(s.db)) {
        why = "the file is another program's database";
        CloseDb(s);
        return OpenResult::Foreign;
    }
    rc = exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)");
    if (rc != SQLITE_OK) return fail("create table", rc);
    // A "prefs" table of another shape (another program's, an older layout) cannot be used: it is
    // treated like a damaged file and set aside, not silently replaced by memory.
    if (!HasOurLayout(s.db)) {
        why = "the store's table has another layout";
        CloseDb(s);
        return OpenResult::Damaged;
    }
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&s.get, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1"},
        {&s.put,
         "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval"},
        {&s.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&s.del, "DELETE FROM prefs WHERE key = ?1"},
        {&s.delAll, "DELETE FROM prefs"},
    };
    for (auto& st : statements)
        if ((rc = sqlite3_prepare_v3(s.db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.st, nullptr)) != SQLITE_OK)
            return fail("prepare", rc);
    return OpenResult::Ok;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the store file and its WAL companions aside; false when the main file stays in the way.
// `movedTo` is where it went.
bool MoveAside(const std::string& file, std::string* movedTo = nullptr) {
    std::string suffix = ".corrupt-" + Timestamp();
    std::error_code ec;
    std::string target = file + suffix;
    for (int n = 1; fs::exists(target, ec); n++) target = file + suffix + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec && fs::exists(file)) {
        Log::Error("preferences: cannot move the damaged store '%s' aside: %s", file.c_str(), ec.message().c_str());
        return false;
    }
    Log::Error("preferences: the damaged store was moved to '%s'; starting a fresh one", target.c_str());
    if (movedTo) *movedTo = target;
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(file + side, e2)) fs::rename(file + side, target + side, e2);
    }
    return true;
}

// Said once to the player (stderr, and the game shows StorageProblem) as well as logged.
void Speak(Store& s, const std::string& text, PlayerPrefs::Issue issue) {
    Log::Error("preferences: %s", text.c_str());
    if (s.problem.empty()) {
        s.problem = text;
        s.issue = issue;
        std::fprintf(stderr, "roomlock: %s\n", text.c_str());
    }
}

// Copies what an existing store on disk holds into the open in-memory store, reading the file
// without writing anything next to it (a read-only or full folder).
bool CopyDiskStore(Store& s, const std::string& file) {
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return false;
    sqlite3* disk = nullptr;
    std::string uri = "file:" + file + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &disk, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(disk);
        return false;
    }
    bool ok = HasOurLayout(disk);
    if (ok) {
        ok = sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* read = nullptr;
        ok = ok && sqlite3_prepare_v2(disk, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &read, nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < 5; c++) sqlite3_bind_value(s.put, c + 1, sqlite3_column_value(read, c));
            ok = sqlite3_step(s.put) == SQLITE_DONE;
            sqlite3_reset(s.put);
            sqlite3_clear_bindings(s.put);
        }
        sqlite3_finalize(read);
    }
    sqlite3_close_v2(disk);
    return ok;
}

void InMemory(Store& s, const std::string& why, PlayerPrefs::Issue issue = PlayerPrefs::Issue::CannotWrite) {
    std::string ignored;
    s.inMemory = OpenAt(s, ":memory:", ignored) == OpenResult::Ok;
    if (s.inMemory && CopyDiskStore(s, s.file))
        Speak(s, why + "; your progress is shown but nothing new can be saved until the folder can be written", issue);
    else
        Speak(s, why + "; this run keeps its settings in memory and they will not be saved", issue);
}

// Copies every row that still reads from a damaged store into the fresh one: rows are found
// through the table and through its key index (a bad page loses one path, rarely both), then
// read one by one, so one damaged page costs only the rows on it.
int Salvage(Store& s, const std::string& damaged, int& found) {
    found = 0;
    sqlite3* old = nullptr;
    std::string uri = "file:" + damaged + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK || !HasOurLayout(old)) {
        sqlite3_close_v2(old);
        return 0;
    }
    std::set<sqlite3_int64> rows;
    for (const char* sql : {"SELECT rowid FROM prefs NOT INDEXED", "SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
                            "SELECT rowid FROM prefs NOT INDEXED ORDER BY rowid DESC"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(old, sql, -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) rows.insert(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    found = static_cast<int>(rows.size());
    int copied = 0;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT key, kind, ival, fval, sval FROM prefs WHERE rowid = ?1", -1, &read, nullptr) == SQLITE_OK) {
        sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_int64 row : rows) {
            sqlite3_bind_int64(read, 1, row);
            if (sqlite3_step(read) == SQLITE_ROW && sqlite3_column_type(read, 0) == SQLITE_TEXT) {
                for (int c = 0; c < 5; c++) sqlite3_bind_value(s.put, c + 1, sqlite3_column_value(read, c));
                if (sqlite3_step(s.put) == SQLITE_DONE) copied++;
                sqlite3_reset(s.put);
                sqlite3_clear_bindings(s.put);
            }
            sqlite3_reset(read);
        }
        sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_close_v2(old);
    return copied;
}

// A fresh store replaces a damaged or foreign file: keep what reads and tell the player once.
void StartOverFrom(Store& s, const std::string& aside, const std::string& why) {
    int found = 0;
    int copied = Salvage(s, aside, found);
    if (copied > 0)
        Speak(s, "your saved progress was damaged (" + why + "); " + std::to_string(copied) + " of its " +
                     std::to_string(found) + " entries were recovered, and the damaged file is kept as '" + aside + "'",
              PlayerPrefs::Issue::Salvaged);
    else
        Speak(s, "your saved progress could not be read (" + why + "); the game starts afresh, and the old file is kept as '" +
                     aside + "'",
              PlayerPrefs::Issue::StartedAfresh);
}

void InstallResetHook() {
    static const bool installed = [] {
        Engine::AddResetHook("prefs", [] { PlayerPrefs::Close(); });
        return true;
    }();
    (void)installed;
}

// Opens the file; a damaged one is moved aside for a fresh store, and when nothing on disk
// can be used the run goes on in memory.
void OpenFile(Store& s) {
    std::string why;
    OpenResult r = OpenAt(s, s.file, why);
    if (r == OpenResult::Ok) return;
    Log::Error("preferences: cannot open the store '%s': %s", s.file.c_str(), why.c_str());
    if (r == OpenResult::Foreign) {
        InMemory(s, "'" + s.file + "' is another program's database, which the game leaves alone", PlayerPrefs::Issue::Foreign);
        return;
    }
    std::error_code ec;
    std::string aside;
    if (r == OpenResult::Damaged && fs::exists(s.file, ec) && MoveAside(s.file, &aside)) {
        r = OpenAt(s, s.file, why);
        if (r == OpenResult::Ok) {
            StartOverFrom(s, aside, why);
            return;
        }
        Log::Error("preferences: cannot start a fresh store at '%s': %s", s.file.c_str(), why.c_str());
    }
    InMemory(s, "no usable store at '" + s.file + "'");
}

// The open store, opening it on first use.
Store* Open() {
    Store& s = S();
    if (s.opened) return s.db ? &s : nullptr;
    s.opened = true;
    s.inMemory = false;
    InstallResetHook();
    std::string dir = PlayerPrefs::DataDir();
    s.file = (fs::path(dir) / "prefs.sqlite").string();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir, ec))
        InMemory(s, "cannot create the data folder '" + dir + "'");
    else
        OpenFile(s);
    return s.db ? &s : nullptr;
}

// The file went bad under a running store: set it aside and go on with a fresh one.
Store* Recover(Store& s) {
    Log::Error("preferences: the store '%s' is damaged", s.file.c_str());
    CloseDb(s);
    if (s.inMemory) {
        InMemory(s, "the in-memory store failed");
    } else {
        std::error_code ec;
        std::string why;
        std::string aside;
        if (fs::exists(s.file, ec) && MoveAside(s.file, &aside) && OpenAt(s, s.file, why) == OpenResult::Ok) {
            StartOverFrom(s, aside, "it went bad while the game ran");
            return &s;
        }
        InMemory(s, "no usable store at '" + s.file + "'");
    }
    return s.db ? &s : nullptr;
}

// Binds with `bind`, steps once and resets; a damaged file is recovered and the statement
// tried once more. Answers the step's result code.
template <class Bind, class Row>
int Run(sqlite3_stmt* Store::*which, const std::string& key, const Bind& bind, const Row& row) {
    Store* s = Open();
    if (!s) return SQLITE_MISUSE;
    for (int attempt = 0;; attempt++) {
        sqlite3_stmt* st = s->*which;
        bind(st);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) row(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
        if (attempt == 0 && IsDamage(rc) && (s = Recover(*s))) continue;
        if (int base = rc & 0xff; !s->inMemory && (base == SQLITE_FULL || base == SQLITE_READONLY || base == SQLITE_IOERR))
            Speak(*s,
                  base == SQLITE_FULL ? "the disk holding your progress is full; new progress is not being saved"
                                      : "your progress cannot be written to '" + s->file + "'; new progress is not being saved",
                  base == SQLITE_FULL ? PlayerPrefs::Issue::DiskFull : PlayerPrefs::Issue::CannotWrite);
        Log::Error("preferences: '%s' failed on '%s': %s", key.c_str(), s && s->inMemory ? ":memory:" : S().file.c_str(),
                   s ? sqlite3_errmsg(s->db) : sqlite3_errstr(rc));
        return rc;
    }
}

void BindKey(sqlite3_stmt* st, const std::string& key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void NoRow(sqlite3_stmt*) {}

// A write outside a batch is committed at once; a batch's when its last scope ends.
void Committed(const Store& s) {
    if (s.db && !s.inMemory && s.batchDepth == 0) SavedData::Written();
}

bool Succeeded(int rc) { return rc == SQLITE_DONE || rc == SQLITE_ROW; }

// One write or removal through the prepared statements; answers the step's result.
int Apply(const std::string& key, const Unsaved& v) {
    if (v.deleted) return Run(&Store::del, key, [&](sqlite3_stmt* st) { BindKey(st, key); }, NoRow);
    return Run(&Store::put, key,
               [&](sqlite3_stmt* st) {
                   BindKey(st, key);
                   sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
                   if (v.kind == Kind::Int) sqlite3_bind_int(st, 3, v.ival);
                   if (v.kind == Kind::Float) sqlite3_bind_double(st, 4, v.fval);
                   if (v.kind == Kind::Text)
                       sqlite3_bind_text(st, 5, v.sval.data(), static_cast<int>(v.sval.size()), SQLITE_TRANSIENT);
               },
               NoRow);
}

void SayNotSaved(Store& s, int rc) {
    int base = rc & 0xff;
    if (s.inMemory) return;
    Speak(s,
          base == SQLITE_FULL ? "the disk holding your progress is full; new progress is not being saved"
                              : "your progress cannot be written to '" + s.file + "'; new progress is not being saved",
          base == SQLITE_FULL ? PlayerPrefs::Issue::DiskFull : PlayerPrefs::Issue::CannotWrite);
}

// Tries to write every unsaved value in one transaction; they stay unsaved if it fails.
void SaveUnsaved(Store& s) {
    if (s.unsaved.empty() || !s.db || s.batchDepth > 0) return;
    auto exec = [&](const char* sql) { return sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr); };
    int rc = exec("BEGIN IMMEDIATE");
    for (auto it = s.unsaved.begin(); rc == SQLITE_OK && it != s.unsaved.end(); ++it)
        if (!Succeeded(Apply(it->first, it->second))) rc = SQLITE_FULL;
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(s.db)) exec("ROLLBACK");
        Log::Error("preferences: %zu unsaved values still cannot be written: %s", s.unsaved.size(), sqlite3_errmsg(s.db));
        return;
    }
    Log::Info("preferences: %zu values the disk refused earlier are saved now", s.unsaved.size());
    s.unsaved.clear();
    Committed(s);
}

void Write(const std::string& key, const Unsaved& v) {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    if (!Open()) return;
    if (s.batchDepth > 0) {
        s.batchWrites[key] = v;
        if (!Succeeded(Apply(key, v))) s.batchFailed = true;
        return;
    }
    if (!s.unsaved.empty()) {
        s.unsaved[key] = v;
        SaveUnsaved(s);
        return;
    }
    if (int rc = Apply(key, v); !Succeeded(rc)) {
        if (!s.inMemory) s.unsaved[key] = v;
        return;
    }
    Committed(s);
}

void Put(const std::string& key, Kind kind, int ival, double fval, const std::string* sval) {
    Unsaved v;
    v.kind = kind;
    v.ival = ival;
    v.fval = fval;
    if (sval) v.sval = *sval;
    Write(key, v);
}

// The value of a key that is not in the file yet: the open batch's, then the unsaved ones.
const Unsaved* NotOnDisk(const Store& s, const std::string& key) {
    if (auto it = s.batchWrites.find(key); it != s.batchWrites.end() && s.batchFailed) return &it->second;
    if (auto it = s.unsaved.find(key); it != s.unsaved.end()) return &it->second;
    return nullptr;
}

struct Value {
    Kind kind;
    int64_t i = 0;
    double f = 0;
    std::string text;
};

// Reads a key; false when it is absent or the store is unusable.
bool Get(const std::string& key, Value& out) {
    if (const Unsaved* u = NotOnDisk(S(), key)) {
        if (u->deleted) return false;
        out.kind = u->kind;
        out.i = u->ival;
        out.f = u->fval;
        out.text = u->sval;
        return true;
    }
    int rc = Run(&Store::get, key, [&](sqlite3_stmt* st) { BindKey(st, key); },
                 [&](sqlite3_stmt* st) {
                     out.kind = static_cast<Kind>(sqlite3_column_int(st, 0));
                     out.i = sqlite3_column_int64(st, 1);
                     out.f = sqlite3_column_double(st, 2);
                     const unsigned char* txt = sqlite3_column_text(st, 3);
                     out.text.assign(txt ? reinterpret_cast<const char*>(txt) : "",
                                     static_cast<size_t>(sqlite3_column_bytes(st, 3)));
                 });
    return rc == SQLITE_ROW;
}

int FloatToInt(double f) {
    if (!std::isfinite(f)) return 0;
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(f);  // toward zero
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(S().mutex);
    Value v;
    if (!Get(key, v)) return defaultValue;
    if (v.kind == Kind::Int) {
        if (v.i >= std::numeric_limits<int>::min() && v.i <= std::numeric_limits<int>::max()) return static_cast<int>(v.i);
        // Only a hand-edited store holds these: the nearest value the game can hold, said once.
        static std::set<std::string> told;
        if (told.insert(key).second)
            Log::Error("preferences: '%s' holds %lld, beyond what the game keeps; read as the nearest limit", key.c_str(),
                       static_cast<long long>(v.i));
        return v.i < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    if (v.kind == Kind::Float) return FloatToInt(v.f);
    return defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(S().mutex);
    Value v;
    if (!Get(key, v)) return defaultValue;
    if (v.kind == Kind::Float) return static_cast<float>(v.f);
    if (v.kind == Kind::Int) return static_cast<float>(v.i);
    return defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(S().mutex);
    Value v;
    if (!Get(key, v) || v.kind != Kind::Text) return defaultValue;
    return v.text;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, Kind::Int, value, 0, nullptr); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, Kind::Float, 0, value, nullptr); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, Kind::Text, 0, 0, &value); }

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    if (const Unsaved* u = NotOnDisk(S(), key)) return !u->deleted;
    return Run(&Store::has, key, [&](sqlite3_stmt* st) { BindKey(st, key); }, NoRow) == SQLITE_ROW;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Unsaved removed;
    removed.deleted = true;
    Write(key, removed);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    s.unsaved.clear();
    if (s.batchDepth > 0) {
        for (auto& [key, v] : s.batchWrites) v.deleted = true;
    }
    if (Succeeded(Run(&Store::delAll, "(every key)", NoRow, NoRow))) Committed(s);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::SetDataDir(const std::string& dir) {
    std::lock_guard lock(S().mutex);
    Close();
    S().dataDirOverride = dir;
}

std::string PlayerPrefs::DataDir() {
    std::lock_guard lock(S().mutex);
    if (!S().dataDirOverride.empty()) return S().dataDirOverride;
    if (std::string platform = SavedData::PlatformDataDir(); !platform.empty()) return platform;
    // XDG: only an absolute path counts; otherwise the default under the home folder.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return (fs::path(x) / "roomlock").string();
    return (fs::path(HomeDir()) / ".local" / "share" / "roomlock").string();
}

std::string PlayerPrefs::FilePath() { return (fs::path(DataDir()) / "prefs.sqlite").string(); }

namespace {
void ExecBatch(const char* sql) {
    Store* s = Open();
    if (!s) return;
    if (sqlite3_exec(s->db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("preferences: %s failed on '%s': %s", sql, s->inMemory ? ":memory:" : s->file.c_str(), sqlite3_errmsg(s->db));
}
}  // namespace

PlayerPrefs::Batch::Batch() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    if (s.batchDepth++ == 0) {
        s.batchWrites.clear();
        s.batchFailed = false;
        ExecBatch("BEGIN IMMEDIATE");
    }
}

PlayerPrefs::Batch::~Batch() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    if (s.batchDepth == 0) return;  // the store was closed inside the scope (and committed then)
    if (--s.batchDepth > 0) return;
    int rc = SQLITE_OK;
    if (s.db && !sqlite3_get_autocommit(s.db)) {
        rc = s.batchFailed ? SQLITE_FULL : sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!s.batchFailed) rc = sqlite3_extended_errcode(s.db);
            Log::Error("preferences: saving %zu values together failed on '%s': %s", s.batchWrites.size(), s.file.c_str(),
                       sqlite3_errmsg(s.db));
            if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } else if (s.batchFailed) {
        rc = SQLITE_FULL;  // the transaction was undone under a failing write
    }
    if (rc != SQLITE_OK && !s.inMemory) {
        // Nothing of the batch reached the disk: keep all of it for this run and the next write.
        for (auto& [key, v] : s.batchWrites) s.unsaved[key] = v;
        SayNotSaved(s, rc);
    } else {
        for (auto& [key, v] : s.batchWrites) s.unsaved.erase(key);
        if (rc == SQLITE_OK) Committed(s);
        SaveUnsaved(s);
    }
    s.batchWrites.clear();
    s.batchFailed = false;
}

PlayerPrefs::Issue PlayerPrefs::StorageIssue() {
    std::lock_guard lock(S().mutex);
    Open();
    return S().issue;
}

std::string PlayerPrefs::StorageProblem() {
    std::lock_guard lock(S().mutex);
    Open();
    return S().problem;
}

void PlayerPrefs::Close() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    s.problem.clear();
    s.issue = Issue::None;
    if (s.db && !sqlite3_get_autocommit(s.db)) ExecBatch("COMMIT");
    s.batchDepth = 0;
    if (!s.unsaved.empty()) {
        SaveUnsaved(s);
        if (!s.unsaved.empty())
            Log::Error("preferences: %zu values could not be saved before the store closed", s.unsaved.size());
    }
    s.unsaved.clear();
    s.batchWrites.clear();
    s.batchFailed = false;
    s.batchDepth = 0;
    CloseDb(s);
    s.opened = false;
    s.inMemory = false;
}

}  // namespace eng
