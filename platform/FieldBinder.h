#pragma once
// Reads and writes a component's authored fields (Component::Bind). Plain fields are JSON
// values through JsonIO; a reference to an object or a component is written as a path:
// "Game/Elevator/Cabin" from the scene's root, "./Cabin" or "../Elevator" from the
// component's own object. A field absent from the scene keeps its default.
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Json.h"

template <class>
inline constexpr bool isPointerList = false;
template <class E>
inline constexpr bool isPointerList<std::vector<E*>> = true;
template <class>
inline constexpr bool isRecordList = false;
template <class E>
    requires JsonIO::Record<E>
inline constexpr bool isRecordList<std::vector<E>> = true;

class FieldBinder {
public:
    enum class Mode { Read, Write };

    // Reading: `in` holds the component's fields; paths resolve from `self`.
    FieldBinder(const JsonIO::Json& in, GameObject& self, std::string where);
    // Writing: paths to objects inside `templateRoot` are written relative to `self`.
    FieldBinder(JsonIO::Json& out, GameObject& self, const GameObject* templateRoot);

    Mode mode() const { return bindMode; }

    // A field is a value (through JsonIO), a reference or a list of references (paths), or a
    // row: a record whose fields may themselves be references, authored as an object
    // ({ "name": "./Row0/Name", "price": 3 }), or a list of such rows. Plain records may
    // also be written as a list of their fields in order ([x, y]).
    template <class T>
    void operator()(const char* name, T& value) {
        if (bindMode == Mode::Read) seen.push_back(name);
        if constexpr (std::is_pointer_v<T>) {
            Reference(name, value);
        } else if constexpr (isPointerList<T>) {
            ReferenceList(name, value);
        } else if constexpr (JsonIO::Record<T>) {
            if (bindMode == Mode::Write) {
                (*out)[name] = WriteRow(value);
            } else if (auto it = in->find(name); it != in->end()) {
                ReadRow(*it, value, where + "." + name);
            }
        } else if constexpr (isRecordList<T>) {
            RowList(name, value);
        } else if (bindMode == Mode::Read) {
            auto it = in->find(name);
            if (it != in->end()) JsonIO::Read(*it, value, where + "." + name);
        } else {
            (*out)[name] = JsonIO::Write(value);
        }
    }

    // Throws naming the first authored key that no bound field took (a misspelt field).
    // `allowed` lists keys the caller reads itself ("type", "enabled").
    void CheckAllRead(std::initializer_list<const char*> allowed = {}) const;

    // Resolves a path from `self` (nullptr when it names nothing).
    static GameObject* Resolve(const std::string& path, GameObject& self);
    // Path of `target` as seen from `self`: relative when inside `templateRoot`.
    static std::string PathOf(const GameObject* target, const GameObject& self, const GameObject* templateRoot);

private:

    GameObject* ResolveField(const char* name, const JsonIO::Json& path);

    template <class T>
    JsonIO::Json WriteRow(T& row) {
        JsonIO::Json fields = JsonIO::Json::object();
        FieldBinder nested(fields, *self, templateRoot);
        row.Fields(nested);
        return fields;
    }
    template <class T>
    void ReadRow(const JsonIO::Json& in, T& row, const std::string& at) {
        if (!in.is_object()) {
            JsonIO::Read(in, row, at);   // a plain record written as a list
            return;
        }
        FieldBinder nested(in, *self, at);
        row.Fields(nested);
        nested.CheckAllRead();
    }
    template <class T>
    void RowList(const char* name, std::vector<T>& rows) {
        if (bindMode == Mode::Write) {
            JsonIO::Json list = JsonIO::Json::array();
            for (T& row : rows) list.push_back(WriteRow(row));
            (*out)[name] = std::move(list);
            return;
        }
        auto it = in->find(name);
        if (it == in->end()) return;
        std::string at = where + "." + name;
        if (!it->is_array()) throw JsonIO::Error(at, "expected a list");
        if (it->size() > JsonIO::maxListLength) throw JsonIO::Error(at, "list too long");
        rows.assign(it->size(), T{});
        for (std::size_t i = 0; i < it->size(); ++i) ReadRow((*it)[i], rows[i], JsonIO::Index(at, i));
    }

    template <class T>
    void Reference(const char* name, T*& value) {
        if (bindMode == Mode::Write) {
            (*out)[name] = value ? JsonIO::Json(PathOf(ObjectOf(value), *self, templateRoot)) : JsonIO::Json();
            return;
        }
        auto it = in->find(name);
        if (it == in->end()) return;
        value = Pick<T>(name, ResolveField(name, *it));
    }
    template <class T>
    void ReferenceList(const char* name, std::vector<T*>& list) {
        if (bindMode == Mode::Write) {
            JsonIO::Json paths = JsonIO::Json::array();
            for (T* value : list) paths.push_back(value ? JsonIO::Json(PathOf(ObjectOf(value), *self, templateRoot)) : JsonIO::Json());
            (*out)[name] = paths;
            return;
        }
        auto it = in->find(name);
        if (it == in->end()) return;
        if (!it->is_array()) throw JsonIO::Error(where + "." + name, "expected a list of paths");
        list.clear();
        for (auto& path : *it) list.push_back(Pick<T>(name, ResolveField(name, path)));
    }
    template <class T>
    static GameObject* ObjectOf(T* value) {
        if constexpr (std::is_same_v<T, GameObject>) return value;
        else return &value->gameObject();
    }
    template <class T>
    T* Pick(const char* name, GameObject* object) {
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else {
            T* component = object->GetComponent<T>();
            if (!component) throw JsonIO::Error(where + "." + name, "object '" + object->Path() + "' has no such component");
            return component;
        }
    }

    Mode bindMode;
    const JsonIO::Json* in = nullptr;
    JsonIO::Json* out = nullptr;
    GameObject* self = nullptr;
    const GameObject* templateRoot = nullptr;
    std::string where;
    std::vector<const char*> seen;   // names the component bound, when reading
};
