/*
 * Turns a member declared with ENG_FIELD into three type-erased functions that read it from JSON,
 * copy it between components and preload the resources it names. FieldIO picks the code for a
 * member's type at compile time and calls itself for vector elements and record members, so kinds
 * can nest. Reading reports bad input through ReadContext and carries on. Object references are
 * left in its deferred list, to be resolved once the tree they point into exists.
 */
#pragma once
// How each kind of serialised field is read from JSON, copied by Instantiate and preloaded.
//
// Kinds: bool, integers, floats, std::string, Vec2/3/4, Quat (Euler degrees [x,y,z] or [x,y,z,w]),
// Color ([r,g,b(,a)] or "#rrggbb(aa)"), enums (by name when the enum has ENG_ENUM_NAMES, else by
// value), std::vector of any kind, records declared with ENG_RECORD, Ref<GameObject>,
// Ref<Transform> and Ref<AnyComponent> (paths), and std::shared_ptr<R> of a Resource type
// (resource paths, loaded through Resources and preloaded on the loading thread).
#include <memory>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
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
}  // namespace detail

template <class T>
struct FieldIO {
    static void Read(T& v, const Json& j, ReadContext& ctx) {
        // Branch order matters where traits overlap: bool also counts as integral, so it is tested
        // first.
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number_integer()) v = j.get<int>() != 0;
            else ctx.Error("expected true or false, found " + detail::JsonTypeName(j));
        } else if constexpr (std::is_enum_v<T>) {
            // A number is taken without checking it against the names; a text must match a name
            // exactly, case included. After an error the old value stays.
            if (j.is_number_integer()) {
                v = static_cast<T>(j.get<int64_t>());
            } else if (j.is_string()) {
                if constexpr (HasEnumNames<T>) {
                    for (auto& e : EngEnumNames(static_cast<T*>(nullptr)))
                        if (j.get<std::string>() == e.name) {
                            v = e.value;
                            return;
                        }
                }
                ctx.Error("unknown enum value '" + j.get<std::string>() + "'");
            } else {
                ctx.Error("expected an enum name or number, found " + detail::JsonTypeName(j));
            }
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number()) {
                // Out of the type's range would be undefined: keep the nearest value and say so.
                double d = j.get<double>();
                // For uint8_t the limits are 0 and 255: 300 is reported and becomes 255, -5 is
                // reported and becomes 0, and 3.7 passes and is cut to 3.
                constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
                constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
                if (!(d >= lo && d <= hi)) {
                    ctx.Error("number out of range");
                    d = d < lo ? lo : hi;
                }
                v = static_cast<T>(d);
            } else {
                ctx.Error("expected a number, found " + detail::JsonTypeName(j));
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (j.is_number()) v = j.get<T>();
            else ctx.Error("expected a number, found " + detail::JsonTypeName(j));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) v = j.get<std::string>();
            else if (j.is_null()) v.clear();
            else ctx.Error("expected a text, found " + detail::JsonTypeName(j));
        } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
            constexpr int n = T::length();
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
        } else if constexpr (std::is_same_v<T, Quat>) {
            // Files put w last while the Quat constructor takes it first, hence j[3] in front.
            // Four numbers need not have unit length: [0, 0, 0, 2] normalises to w = 1, no
            // rotation.
            if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
                v = math::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
            else if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
                     j[3].is_number())
                v = glm::normalize(Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
            else
                ctx.Error("expected Euler angles [x, y, z]");
        } else if constexpr (std::is_same_v<T, Color>) {
            if (!detail::ReadColor(j, v)) ctx.Error("expected a colour [r, g, b, a] or \"#rrggbb\"");
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) {
                ctx.Error("expected an array, found " + detail::JsonTypeName(j));
                return;
            }
            // Sized first so that references to elements stay valid until resolved.
            v.clear();
            // After the clear each element starts from its default, so an element that cannot be
            // read keeps that and not a value from before.
            v.resize(j.size());
            for (size_t i = 0; i < j.size(); i++) FieldIO<typename T::value_type>::Read(v[i], j[i], ctx);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                v = nullptr;
                return;
            }
            if (!j.is_string()) {
                ctx.Error("expected an object path, found " + detail::JsonTypeName(j));
                return;
            }
            std::string path = j.get<std::string>();
            GameObject* holder = ctx.holder;
            // Copied now, because ctx may describe another field by the time the lambda runs.
            std::string field = ctx.fieldName, type = ctx.componentType;
            // v and ctx are held by reference: neither the field nor the context may move or be
            // freed before the deferred list has run.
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
                    // An object without the component is an error and leaves the reference null,
                    // while an unknown path above leaves it unchanged.
                    Target* c = target->GetComponent<Target>();
                    if (!c) ctx.Error("object '" + path + "' has no component of the field's type");
                    v = c;
                }
            });
        } else if constexpr (IsResourcePtr<T>::value) {
            using Target = typename IsResourcePtr<T>::Target;
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                v = nullptr;
            } else if (j.is_string()) {
                v = Resources::Load<Target>(j.get<std::string>());
                if (!v) ctx.Error("missing resource '" + j.get<std::string>() + "'");
            } else {
                ctx.Error("expected a resource path, found " + detail::JsonTypeName(j));
            }
        } else if constexpr (HasRecordFields<T>) {
            if (!j.is_object()) {
                ctx.Error("expected an object, found " + detail::JsonTypeName(j));
                return;
            }
            // Walks the keys of the file rather than the fields, so a member that the file omits
            // keeps its current value and a misspelt key is reported.
            auto& fields = EngRecordFields(static_cast<T*>(nullptr));
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool found = false;
                for (auto& f : fields)
                    if (it.key() == f.name) {
                        f.read(v, it.value(), ctx);
                        found = true;
                        break;
                    }
                if (!found) ctx.Error("unknown record field '" + it.key() + "' (ignored)");
            }
        } else {
            // The condition depends on T, so it fires only when a field of an unsupported type is
            // compiled.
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

    // Works on JSON alone and needs no object. Kinds that hold no resources do nothing, and a
    // value of the wrong type is passed over here because Read reports it.
    static void Preload(const Json& j, PreloadContext& ctx) {
        if constexpr (IsVector<T>::value) {
            if (j.is_array())
                for (auto& e : j) FieldIO<typename T::value_type>::Preload(e, ctx);
        } else if constexpr (IsResourcePtr<T>::value) {
            if (j.is_string() && !j.get<std::string>().empty()) {
                Resources::Load<typename IsResourcePtr<T>::Target>(j.get<std::string>());
                // Counts the paths met, so one named twice adds 2 and a failed load still adds 1.
                ctx.loaded++;
            }
        } else if constexpr (HasRecordFields<T>) {
            if (!j.is_object()) return;
            for (auto& f : EngRecordFields(static_cast<T*>(nullptr)))
                if (j.contains(f.name)) f.preload(j[f.name], ctx);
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
