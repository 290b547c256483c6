#pragma once
// JsonTools: the one rule by which every table is read. A table is the text asset
// "Jsons/<name>": a JSON array of objects, one per record, keyed by field name. A missing key
// keeps the field's default, unknown keys are ignored, and a value of the wrong kind (text for
// a number, a fraction for an integer, ...) is a fault of the table, reported with its file and
// record. The game cannot run on a half-read table: LoadTable reports every fault to
// FatalContentError and then answers an empty list.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/JsonField.h"

namespace game {

class JsonTools {
public:
    // The text of "Jsons/" + jsonName, or the empty text when there is none.
    static std::string LoadJson(const std::string& jsonName);
    // The file a table is read from, for messages ("…/assets/Jsons/LevelData.json").
    static std::string TableSource(const std::string& jsonName);

    // Parses JSON text; on failure sets error to "source:line:column: reason".
    static bool Parse(const std::string& text, const std::string& source, nlohmann::json& out, std::string* error);

    // Records from a JSON array of objects. On a fault answers an empty list and sets error
    // (logs it when no error is asked for).
    template <class T>
    static std::vector<std::shared_ptr<T>> ToListObject(const std::string& jsonData, const std::string& source = "json",
                                                        std::string* error = nullptr);
    // One record from a JSON object; null (and error set) on a fault.
    template <class T>
    static std::shared_ptr<T> ToObject(const std::string& jsonData, const std::string& source = "json",
                                       std::string* error = nullptr);
    // The JSON text of a record or a list of records, with the same keys.
    template <class T>
    static std::string ToJson(const T& obj);
    template <class T>
    static std::string ToJson(const std::vector<std::shared_ptr<T>>& list);

    // A manager's table: LoadJson + ToListObject; a missing, empty or faulty table is reported
    // to FatalContentError (naming the file, the position and the reason).
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadTable(const std::string& tableName);

private:
    static void ReportTableFault(const std::string& message);
    static void LogFault(const std::string& message);
    template <class T>
    static bool ReadRecord(const nlohmann::json& node, T& out, std::string& why);
    template <class M>
    static bool ReadValue(const nlohmann::json& v, M& out, std::string& why);
    template <class T>
    static nlohmann::json WriteRecord(const T& obj);
    static std::string KindOf(const nlohmann::json& v);
    static std::string RecordLabel(const nlohmann::json& node, size_t index);
};

// ---------------------------------------------------------------- templates

template <class M>
bool JsonTools::ReadValue(const nlohmann::json& v, M& out, std::string& why) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!v.is_boolean()) return why = "should be true or false, found " + KindOf(v), false;
        out = v.get<bool>();
    } else if constexpr (std::is_same_v<M, int>) {
        if (!v.is_number_integer()) return why = "should be an integer, found " + KindOf(v), false;
        if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                   : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                      v.get<int64_t>() > std::numeric_limits<int>::max()))
            return why = "is outside the 32-bit integer range", false;
        out = static_cast<int>(v.get<int64_t>());
    } else if constexpr (std::is_same_v<M, float>) {
        if (!v.is_number()) return why = "should be a number, found " + KindOf(v), false;
        out = v.get<float>();
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!v.is_string()) return why = "should be a text, found " + KindOf(v), false;
        out = v.get<std::string>();
    } else {
        static_assert(sizeof(M) == 0, "table fields are int, float, bool or std::string");
    }
    return true;
}

template <class T>
bool JsonTools::ReadRecord(const nlohmann::json& node, T& out, std::string& why) {
    if (!node.is_object()) {
        why = "should be an object, found " + KindOf(node);
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                if (!ok) return;
                auto it = node.find(f.name);
                if (it == node.end()) return;
                std::string reason;
                if (!ReadValue(*it, out.*(f.member), reason)) {
                    why = std::string("field \"") + f.name + "\" " + reason;
                    ok = false;
                }
            };
            (one(field), ...);
        },
        T::JsonFields());
    return ok;
}

template <class T>
std::vector<std::shared_ptr<T>> JsonTools::ToListObject(const std::string& jsonData, const std::string& source,
                                                        std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    std::vector<std::shared_ptr<T>> list;
    nlohmann::json root;
    if (!Parse(jsonData, source, root, &err)) {
        if (!error) LogFault(err);
        return {};
    }
    if (!root.is_array()) {
        err = source + ": a table must be a JSON array of records, found " + KindOf(root);
        if (!error) LogFault(err);
        return {};
    }
    list.reserve(root.size());
    for (size_t i = 0; i < root.size(); i++) {
        auto record = std::make_shared<T>();
        std::string why;
        if (!ReadRecord(root[i], *record, why)) {
            err = source + ": " + RecordLabel(root[i], i) + ": " + why;
            if (!error) LogFault(err);
            return {};
        }
        list.push_back(std::move(record));
    }
    return list;
}

template <class T>
std::shared_ptr<T> JsonTools::ToObject(const std::string& jsonData, const std::string& source, std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    nlohmann::json root;
    if (!Parse(jsonData, source, root, &err)) {
        if (!error) LogFault(err);
        return nullptr;
    }
    auto record = std::make_shared<T>();
    std::string why;
    if (!ReadRecord(root, *record, why)) {
        err = source + ": " + why;
        if (!error) LogFault(err);
        return nullptr;
    }
    return record;
}

template <class T>
nlohmann::json JsonTools::WriteRecord(const T& obj) {
    nlohmann::json node = nlohmann::json::object();
    std::apply([&](const auto&... field) { ((node[field.name] = obj.*(field.member)), ...); }, T::JsonFields());
    return node;
}

template <class T>
std::string JsonTools::ToJson(const T& obj) {
    return WriteRecord(obj).dump();
}

template <class T>
std::string JsonTools::ToJson(const std::vector<std::shared_ptr<T>>& list) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& r : list) arr.push_back(r ? WriteRecord(*r) : nlohmann::json());
    return arr.dump();
}

template <class T>
std::vector<std::shared_ptr<T>> JsonTools::LoadTable(const std::string& tableName) {
    std::string source = TableSource(tableName);
    std::string text = LoadJson(tableName);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        ReportTableFault(source + ": the table is missing or empty");
        return {};
    }
    std::string error;
    auto list = ToListObject<T>(text, source, &error);
    if (!error.empty()) ReportTableFault(error);
    return list;
}

}  // namespace game
