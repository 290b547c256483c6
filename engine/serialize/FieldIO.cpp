// The readers of FieldIO.h that look inside a JSON value, compiled once.
#include "engine/serialize/FieldIO.h"

#include <nlohmann/json.hpp>

namespace eng::detail {

namespace {
// The component count comes from the vector type, so Vec2, Vec3 and Vec4 share this body. The
// length is checked before any write: [1, 2] read into a Vec3 is reported and leaves v as it was.
template <class V>
void ReadVector(V& v, const Json& j, ReadContext& ctx) {
    constexpr int n = V::length();
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error("expected an array of " + std::to_string(n) + " numbers");
        return;
    }
    for (int i = 0; i < n; i++) {
        if (!j[i].is_number()) {
            ctx.Error("expected numbers in the array");
            return;
        }
        v[i] = j[i].get<float>();
    }
}
}  // namespace

void ReadValue(bool& v, const Json& j, ReadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else ctx.Error("expected true or false, found " + JsonTypeName(j));
}

void ReadValue(float& v, const Json& j, ReadContext& ctx) {
    if (j.is_number()) v = j.get<float>();
    else ctx.Error("expected a number, found " + JsonTypeName(j));
}

void ReadValue(double& v, const Json& j, ReadContext& ctx) {
    if (j.is_number()) v = j.get<double>();
    else ctx.Error("expected a number, found " + JsonTypeName(j));
}

void ReadValue(std::string& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_null()) v.clear();
    else ctx.Error("expected a text, found " + JsonTypeName(j));
}

void ReadValue(Vec2& v, const Json& j, ReadContext& ctx) { ReadVector(v, j, ctx); }
void ReadValue(Vec3& v, const Json& j, ReadContext& ctx) { ReadVector(v, j, ctx); }
void ReadValue(Vec4& v, const Json& j, ReadContext& ctx) { ReadVector(v, j, ctx); }

void ReadValue(Quat& v, const Json& j, ReadContext& ctx) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        v = math::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    else if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
             j[3].is_number())
        v = glm::normalize(Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
    else
        ctx.Error("expected Euler angles [x, y, z]");
}

void ReadValue(Color& v, const Json& j, ReadContext& ctx) {
    if (!ReadColor(j, v)) ctx.Error("expected a colour [r, g, b, a] or \"#rrggbb\"");
}

bool ReadNumber(const Json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, found " + JsonTypeName(j));
        return false;
    }
    out = j.get<double>();
    return true;
}

// Sets either number or name, and isName tells which. The name is looked up by FieldIO::Read,
// because the name table depends on the enum type, which is unknown here.
bool ReadEnum(const Json& j, int64_t& number, std::string& name, bool& isName, ReadContext& ctx) {
    if (j.is_number_integer()) {
        number = j.get<int64_t>();
        isName = false;
        return true;
    }
    if (j.is_string()) {
        name = j.get<std::string>();
        isName = true;
        return true;
    }
    ctx.Error("expected an enum name or number, found " + JsonTypeName(j));
    return false;
}

// False has two meanings, told apart by fault: the caller clears its field when fault is false and
// keeps the old value when it is true.
bool ReadPath(const Json& j, std::string& path, const char* what, ReadContext& ctx, bool& fault) {
    fault = false;
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return false;
    if (!j.is_string()) {
        ctx.Error(std::string("expected ") + what + ", found " + JsonTypeName(j));
        fault = true;
        return false;
    }
    path = j.get<std::string>();
    return true;
}

bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
size_t Size(const Json& j) { return j.size(); }
// The index is not checked, so callers first test IsArray and stay below Size.
const Json& Element(const Json& j, size_t i) { return j[i]; }

// Json stores members in a map sorted by key, so {"b": 1, "a": 2} calls fn for a, then b. Callers
// check IsObject first, since key() throws on array elements.
void ForEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& fn) {
    for (auto it = j.begin(); it != j.end(); ++it) fn(it.key(), it.value());
}

// The pointer refers into j, so it must not outlive it.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Other kinds count as empty without a report, so Preload skips them; Read reports them through
// ReadPath.
std::string NonEmptyText(const Json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

// Also reached for any name when the enum has no ENG_ENUM_NAMES table.
void ReportEnumName(const std::string& name, ReadContext& ctx) { ctx.Error("unknown enum value '" + name + "'"); }
void ReportUnknownRecordField(const std::string& key, ReadContext& ctx) {
    ctx.Error("unknown record field '" + key + "' (ignored)");
}
void ReportNotArray(const Json& j, ReadContext& ctx) { ctx.Error("expected an array, found " + JsonTypeName(j)); }
void ReportNotObject(const Json& j, ReadContext& ctx) { ctx.Error("expected an object, found " + JsonTypeName(j)); }
// The field is already null by then, as Read assigns the load result before testing it.
void ReportMissingResource(const std::string& path, ReadContext& ctx) {
    ctx.Error("missing resource '" + path + "'");
}

}  // namespace eng::detail
