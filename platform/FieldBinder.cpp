/*
 * Turns object references into path text and back while a component's fields are read or written,
 * and rejects authored keys that no field took. Reading goes from path to object and throws under
 * the field's full name; writing picks a relative or a full path. CheckAllRead has to run after
 * the fields are bound, since it compares against the names gathered by then.
 */
#include "platform/FieldBinder.h"

#include <vector>

#include "platform/Scene.h"

FieldBinder::FieldBinder(const JsonIO::Json& in, GameObject& self, std::string where)
    : bindMode(Mode::Read), in(&in), self(&self), where(std::move(where)) {
    // The parameter `where` has been moved from by now, so the message needs the member.
    if (!in.is_object()) throw JsonIO::Error(this->where, "expected an object of fields");
}

FieldBinder::FieldBinder(JsonIO::Json& out, GameObject& self, const GameObject* templateRoot)
    : bindMode(Mode::Write), out(&out), self(&self), templateRoot(templateRoot) {}

void FieldBinder::CheckAllRead(std::initializer_list<const char*> allowed) const {
    if (bindMode != Mode::Read) return;
    for (auto& [key, value] : in->items()) {
        bool known = false;
        for (const char* name : seen) known = known || key == name;
        for (const char* name : allowed) known = known || key == name;
        if (!known) throw JsonIO::Error(where + "." + key, "unknown field");
    }
}

GameObject* FieldBinder::Resolve(const std::string& path, GameObject& self) {
    if (path.empty()) return nullptr;
    if (path == ".") return &self;
    // These forms start at `self`; anything else, even a bare child name, is looked up through the
    // scene.
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == ".." || path[0] == '#')
        return self.Find(path);
    return self.scene() ? self.scene()->Find(path) : nullptr;
}

GameObject* FieldBinder::ResolveField(const char* name, const JsonIO::Json& path) {
    if (path.is_null()) return nullptr;
    if (!path.is_string()) throw JsonIO::Error(where + "." + name, "expected a path");
    std::string text = path.get<std::string>();
    GameObject* object = Resolve(text, *self);
    // Null and an empty string both mean no reference; any other text must name an object.
    if (!object && !text.empty()) throw JsonIO::Error(where + "." + name, "no object at '" + text + "'");
    return object;
}

std::string FieldBinder::PathOf(const GameObject* target, const GameObject& self, const GameObject* templateRoot) {
    auto inside = [&](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == templateRoot) return true;
        return false;
    };
    if (!templateRoot || !inside(target)) return target->Path();
    // Up from self to the closest object that contains the target, then down by child index.
    std::string path = ".";
    const GameObject* up = &self;
    auto contains = [](const GameObject* ancestor, const GameObject* o) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    };
    while (!contains(up, target)) {
        path += "/..";
        up = up->parent();
    }
    // Gathered from the target upward, then written in reverse. From Row/A to its sibling B at
    // index 1 the result is "./../#1".
    std::vector<int> down;
    for (const GameObject* o = target; o != up; o = o->parent()) down.push_back(o->GetSiblingIndex());
    for (auto it = down.rbegin(); it != down.rend(); ++it) path += "/#" + std::to_string(*it);
    return path;
}
