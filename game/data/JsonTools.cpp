/*
 * The non-template half of table reading: it fetches the text, parses it and words the fault
 * messages. LoadTable takes the source name and text from here, passes them through ToListObject,
 * and hands a resulting error to ReportTableFault.
 */
#include "game/data/JsonTools.h"

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/serialize/Prefab.h"
#include "game/core/FatalContentError.h"

namespace game {

std::string JsonTools::LoadJson(const std::string& jsonName) {
    auto asset = eng::Resources::TryLoad<eng::TextAsset>("Jsons/" + jsonName);
    // A missing asset becomes empty text, which LoadTable reports just like a blank table.
    return asset ? asset->text : std::string();
}

std::string JsonTools::TableSource(const std::string& jsonName) {
    auto file = eng::Resources::FindFile("Jsons/" + jsonName, eng::TextAsset::Extensions());
    // Without a file the bare asset path is returned, so the fault message can still name the
    // table.
    return file ? *file : "Jsons/" + jsonName;
}

bool JsonTools::Parse(const std::string& text, const std::string& source, nlohmann::json& out, std::string* error) {
    std::string message;
    if (eng::ParseJson(text, source, out, &message)) return true;
    // error is written on failure only; LoadTable takes an empty error as success.
    if (error) *error = std::move(message);
    return false;
}

// The message goes through "%s" because it can quote table text containing percent signs.
void JsonTools::LogFault(const std::string& message) { eng::Log::Error("%s", message.c_str()); }

void JsonTools::ReportTableFault(const std::string& message) { FatalContentError::Report(message); }

std::string JsonTools::KindOf(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    // Must precede is_number, which is true for integers as well.
    if (v.is_number_integer()) return "the integer " + v.dump();
    if (v.is_number()) return "the number " + v.dump();
    if (v.is_string()) return "the text " + v.dump();
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "a value of another kind";
}

std::string JsonTools::RecordLabel(const nlohmann::json& node, size_t index) {
    // Counted from 1: index 2 with id 12 gives "record 3 (id 12)".
    std::string label = "record " + std::to_string(index + 1);
    if (node.is_object()) {
        auto id = node.find("id");
        if (id != node.end() && (id->is_number() || id->is_string())) label += " (id " + id->dump() + ")";
    }
    return label;
}

}  // namespace game
