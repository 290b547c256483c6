#pragma once
// How each kind of serialised field is read from JSON, copied by Instantiate and preloaded.
//
// Kinds: bool, integers, floats, std::string, Vec2/3/4, Quat (Euler degrees [x,y,z] or [x,y,z,w]),
// Color ([r,g,b(,a)] or "#rrggbb(aa)"), enums (by name when the enum has ENG_ENUM_NAMES, else by
// value), std::vector of any kind, records declared with ENG_RECORD, Ref<GameObject>,
// Ref<Transform> and Ref<AnyComponent> (paths), and std::shared_ptr<R> of a Resource type
// (resource paths, loaded through Resources and preloaded on the loading thread).
// JSON is only named here (json_fwd.hpp): the readers that look inside a value are out of line
// (FieldIO.cpp), so the 180-odd files that register components do not compile nlohmann's
// parser. Include <nlohmann/json.hpp> where a file reads JSON itself.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Contexts.h"

namespace eng {

using Json = nlohmann::json;

template <class T>
struct FieldIO;

// ---- enum names: ENG_ENUM_NAMES(MyEnum, {"A", MyEnum::A}, {"B", MyEnum::B})
template <class E>
struct EnumEntry {
    const char* name;
    E value;
};
// The unused pointer parameter lets FieldIO find the table by argument-dependent lookup, so the
// macro must stand in the enum's own namespace. The table is built on first use and lives until
// exit.
#define ENG_ENUM_NAMES(E, ...)                                                        \
    inline const std::vector<::eng::EnumEntry<E>>& EngEnumNames(E*) {                \
        static const std::vector<::eng::EnumEntry<E>> v{__VA_ARGS__};                 \
        return v;                                                                     \
    }

// True where ENG_ENUM_NAMES was used for E. The macro has to come before the first FieldIO use of
// the enum, since the answer for a type must not change within the program.
template <class E>
concept HasEnumNames = requires { EngEnumNames(static_cast<E*>(nullptr)); };

// ---- records: ENG_RECORD(MyRecord, ENG_RFIELD(MyRecord, a), ENG_RFIELD(MyRecord, b))
template <class R>
struct RecordField {
    const char* name;
    std::function<void(R&, const Json&, ReadContext&)> read;
    std::function<void(R&, const R&, CloneContext&)> copy;
    std::function<void(const Json&, PreloadContext&)> preload;
};
#define ENG_RECORD(R, ...)                                                            \
    inline const std::vector<::eng::RecordField<R>>& EngRecordFields(R*) {           \
        static const std::vector<::eng::RecordField<R>> v{__VA_ARGS__};               \
        return v;                                                                     \
    }
// The member's identifier becomes the JSON key, so renaming a member changes what files must
// contain.
#define ENG_RFIELD(R, member) ::eng::MakeRecordField<R>(#member, &R::member)

template <class R>
concept HasRecordFields = requires { EngRecordFields(static_cast<R*>(nullptr)); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsResourcePtr : std::false_type {};
// Limited to Resource types; a shared_ptr to anything else matches no kind and stops at the
// static_assert in Read.
template <class T>
    requires std::is_base_of_v<Resource, T>
struct IsResourcePtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

namespace detail {
bool ReadColor(const Json& j, Color& c);
std::string JsonTypeName(const Json& j);

// The kinds with one reading each, out of line.
void ReadValue(bool& v, const Json& j, ReadContext& ctx);
void ReadValue(float& v, const Json& j, ReadContext& ctx);
void ReadValue(double& v, const Json& j, ReadContext& ctx);
void ReadValue(std::string& v, const Json& j, ReadContext& ctx);
void ReadValue(Vec2& v, const Json& j, ReadContext& ctx);
void ReadValue(Vec3& v, const Json& j, ReadContext& ctx);
void ReadValue(Vec4& v, const Json& j, ReadContext& ctx);
void ReadValue(Quat& v, const Json& j, ReadContext& ctx);
void ReadValue(Color& v, const Json& j, ReadContext& ctx);
template <class T>
concept HasReadValue = requires(T& v, const Json& j, ReadContext& ctx) { ReadValue(v, j, ctx); };

// A number as a double; false, with the fault reported, for anything else.
bool ReadNumber(const Json& j, double& out, ReadContext& ctx);
// An enum's value: its number, or its name; false, with the fault reported, for anything else.
bool ReadEnum(const Json& j, int64_t& number, std::string& name, bool& isName, ReadContext& ctx);
// A path (object or resource) in a text: false when null or empty (the field is cleared);
// a fault is reported for anything but a text, with `what` ("an object path") in the message.
bool ReadPath(const Json& j, std::string& path, const char* what, ReadContext& ctx, bool& fault);

// Walking arrays and objects.
bool IsArray(const Json& j);
bool IsObject(const Json& j);
size_t Size(const Json& j);
const Json& Element(const Json& j, size_t i);
// Calls fn(key, value) for each member of an object, in the file's order.
void ForEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& fn);
const Json* Member(const Json& j, const char* key);  // null without it
// A non-empty text, or empty.
std::string NonEmptyText(const Json& j);

void ReportEnumName(const std::string& name, ReadContext& ctx);
void ReportUnknownRecordField(const std::string& key, ReadContext& ctx);
void ReportNotArray(const Json& j, ReadContext& ctx);
void ReportNotObject(const Json& j, ReadContext& ctx);
void ReportMissingResource(const std::string& path, ReadContext& ctx);
}  // namespace detail

template <class T>
struct FieldIO {
    static void Read(T& v, const Json& j, ReadContext& ctx) {
        if constexpr (detail::HasReadValue<T>) {
            detail::ReadValue(v, j, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            int64_t number = 0;
            std::string name;
            bool isName = false;
            if (!detail::ReadEnum(j, number, name, isName, ctx)) return;
            if (!isName) {
                v = static_cast<T>(number);
                return;
            }
            if constexpr (HasEnumNames<T>) {
                for (auto& e : EngEnumNames(static_cast<T*>(nullptr)))
                    if (name == e.name) {
                        v = e.value;
                        return;
                    }
            }
            detail::ReportEnumName(name, ctx);
        } else if constexpr (std::is_integral_v<T>) {
            double d = 0;
            if (!detail::ReadNumber(j, d, ctx)) return;
            // Out of the type's range would be undefined: keep the nearest value and say so.
            constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
            constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
            if (!(d >= lo && d <= hi)) {
                ctx.Error("number out of range");
                d = d < lo ? lo : hi;
            }
            v = static_cast<T>(d);
        } else if constexpr (IsVector<T>::value) {
            if (!detail::IsArray(j)) {
                detail::ReportNotArray(j, ctx);
                return;
            }
            // Sized first so that references to elements stay valid until resolved.
            size_t n = detail::Size(j);
            v.clear();
            v.resize(n);
            for (size_t i = 0; i < n; i++) FieldIO<typename T::value_type>::Read(v[i], detail::Element(j, i), ctx);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            std::string path;
            bool fault = false;
            if (!detail::ReadPath(j, path, "an object path", ctx, fault)) {
                if (!fault) v = nullptr;
                return;
            }
            GameObject* holder = ctx.holder;
            std::string field = ctx.fieldName, type = ctx.componentType;
            ctx.deferred.push_back([&v, path, holder, field, type, &ctx] {
                GameObject* target = ctx.ResolvePath(holder, path);
                ctx.fieldName = field;
                ctx.componentType = type;
                ctx.holder = holder;
                if (!target) {
                    ctx.Error("no object at path '" + path + "'");
                    return;
                }
                if constexpr (std::is_same_v<Target, GameObject>) {
                    v = target;
                } else if constexpr (std::is_same_v<Target, Transform>) {
                    v = target->transform();
                } else {
                    Target* c = target->GetComponent<Target>();
                    if (!c) ctx.Error("object '" + path + "' has no component of the field's type");
                    v = c;
                }
            });
        } else if constexpr (IsResourcePtr<T>::value) {
            using Target = typename IsResourcePtr<T>::Target;
            std::string path;
            bool fault = false;
            if (!detail::ReadPath(j, path, "a resource path", ctx, fault)) {
                if (!fault) v = nullptr;
                return;
            }
            v = Resources::Load<Target>(path);
            if (!v) detail::ReportMissingResource(path, ctx);
        } else if constexpr (HasRecordFields<T>) {
            if (!detail::IsObject(j)) {
                detail::ReportNotObject(j, ctx);
                return;
            }
            auto& fields = EngRecordFields(static_cast<T*>(nullptr));
            detail::ForEachMember(j, [&](const std::string& key, const Json& value) {
                for (auto& f : fields)
                    if (key == f.name) {
                        f.read(v, value, ctx);
                        return;
                    }
                detail::ReportUnknownRecordField(key, ctx);
            });
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be serialised");
        }
    }

    // Vectors, references and records are taken apart so that each Ref inside passes through
    // ctx.Map. Other kinds are assigned, which makes a copy share its resources with the original.
    static void Copy(T& dst, const T& src, CloneContext& ctx) {
        if constexpr (IsVector<T>::value) {
            dst.clear();
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); i++) FieldIO<typename T::value_type>::Copy(dst[i], src[i], ctx);
        } else if constexpr (IsRef<T>::value) {
            // A reference to an object in the copied tree becomes its copy; one that points
            // outside keeps its target. ctx.map must be complete by now, which is why Instantiate
            // copies the whole structure before any field.
            dst = T(ctx.Map(src.Get()));
        } else if constexpr (HasRecordFields<T>) {
            // Members not listed in ENG_RECORD are not copied.
            for (auto& f : EngRecordFields(static_cast<T*>(nullptr))) f.copy(dst, src, ctx);
        } else {
            dst = src;
        }
    }

    static void Preload(const Json& j, PreloadContext& ctx) {
        if constexpr (IsVector<T>::value) {
            if (detail::IsArray(j))
                for (size_t i = 0, n = detail::Size(j); i < n; i++)
                    FieldIO<typename T::value_type>::Preload(detail::Element(j, i), ctx);
        } else if constexpr (IsResourcePtr<T>::value) {
            std::string path = detail::NonEmptyText(j);
            if (!path.empty()) {
                Resources::Load<typename IsResourcePtr<T>::Target>(path);
                ctx.loaded++;
            }
        } else if constexpr (HasRecordFields<T>) {
            if (!detail::IsObject(j)) return;
            for (auto& f : EngRecordFields(static_cast<T*>(nullptr)))
                if (const Json* m = detail::Member(j, f.name)) f.preload(*m, ctx);
        }
    }
};

template <class R, class M>
RecordField<R> MakeRecordField(const char* name, M R::*member) {
    return {name, [member](R& r, const Json& j, ReadContext& ctx) { FieldIO<M>::Read(r.*member, j, ctx); },
            [member](R& d, const R& s, CloneContext& ctx) { FieldIO<M>::Copy(d.*member, s.*member, ctx); },
            [](const Json& j, PreloadContext& ctx) { FieldIO<M>::Preload(j, ctx); }};
}

// Hides the component type C behind Component so that one registry can hold fields of different
// types. The static_cast is unchecked: the caller must pass components of type C, as Instantiate
// does by finding the fields through the source's typeid.
template <class C, class M>
FieldInfo MakeField(const char* name, M C::*member) {
    return {name,
            [member](Component& c, const Json& j, ReadContext& ctx) { FieldIO<M>::Read(static_cast<C&>(c).*member, j, ctx); },
            [member](Component& d, const Component& s, CloneContext& ctx) {
                FieldIO<M>::Copy(static_cast<C&>(d).*member, static_cast<const C&>(s).*member, ctx);
            },
            [](const Json& j, PreloadContext& ctx) { FieldIO<M>::Preload(j, ctx); }};
}

}  // namespace eng

// The member's identifier is again the JSON key; the leading ::eng:: lets the macro be used from
// any namespace.
#define ENG_FIELD(Type, member) ::eng::MakeField<Type>(#member, &Type::member)
