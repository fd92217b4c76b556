/*
 * Builds a scene from JSON in two passes. The first walks the objects depth first, creating each
 * object with its components and queuing one Pending per component. The second goes through that
 * queue once the whole tree exists and binds the fields, so a reference may point to an object
 * listed later. One LoadContext is shared by the whole recursion: it owns the included documents
 * the queue points into and tracks which file is being read. Errors travel up as exceptions, and a
 * file name is added on the way when the message has none.
 */
#include "platform/SceneLoader.h"

#include <algorithm>
#include <vector>

#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/DataFile.h"
#include "platform/FieldBinder.h"

namespace {

// Binding work put off to the second pass. `fields` points into a parsed document, either the
// scene's own or one in LoadContext::parts, so that document must outlive the queue. `file` is
// copied here because LoadContext::file has moved on by the time the fields are bound.
struct Pending {
    Component* component;
    const JsonIO::Json* fields;
    GameObject* object;
    std::string where;
    std::string file;
};

// The keys an object may carry; anything else is a typing mistake.
constexpr const char* objectKeys[] = {"name", "rect", "position", "rotation", "scale", "components", "children", "active"};

// "include" is not among the known keys: BuildObject deals with such entries and returns before it
// gets here.
void CheckKeys(const JsonIO::Json& in, const std::string& where) {
    for (auto& [key, value] : in.items()) {
        bool known = false;
        for (const char* name : objectKeys) known = known || key == name;
        if (!known) throw JsonIO::Error(where + "." + key, "unknown key");
    }
}

// Collects the names a record lists.
struct FieldNames {
    std::vector<std::string> names;
    template <class V>
    void operator()(const char* name, V&) { names.push_back(name); }
};

// A partial record read that refuses keys the record does not list.
template <class T>
void ReadStrict(const JsonIO::Json& in, T& value, const std::string& where) {
    // The names come from the record's own Fields list, run a second time with a collector in
    // place of a reader, so a field added there is accepted here without another change.
    JsonIO::ReadPartial(in, value, where);
    if (!in.is_object()) return;
    FieldNames names;
    value.Fields(names);
    for (auto& [key, v] : in.items())
        if (std::find(names.names.begin(), names.names.end(), key) == names.names.end())
            throw JsonIO::Error(where + "." + key, "unknown key");
}

// Everything one scene load reads: part files stay alive until every field is bound.
struct LoadContext {
    std::string folder;                          // folder of the scene file; includes are relative to it
    std::string file;                            // the file being read now, for messages
    // Held by pointer because nested includes grow this vector while outer calls still use
    // references into earlier documents; growth moves the pointers, not the documents.
    std::vector<std::unique_ptr<JsonIO::Json>> parts;
    // Used as a stack. A file is refused only while it is still open further up, so two siblings
    // may both include the same part.
    std::vector<std::string> including;          // files being included now, to refuse cycles
    std::vector<Pending> pending;
};

std::string ReadWholeFile(const std::string& path) { return DataFile::Read(path); }

void BuildObject(Scene& scene, const JsonIO::Json& in, GameObject* parent, const std::string& where, int depth,
                 LoadContext& context) {
    // Scene objects start at depth 0 and each child adds 1, so depth 64 is still accepted and 65
    // throws. An include also adds 1, for the object it stands for.
    if (depth > SceneLoader::maxDepth) throw JsonIO::Error(where, "objects nested too deep");
    if (!in.is_object()) throw JsonIO::Error(where, "expected an object");
    // { "include": "game/TopBar.json" } stands for the one object that file holds.
    if (auto include = in.find("include"); include != in.end()) {
        if (!include->is_string()) throw JsonIO::Error(where + ".include", "expected a file name");
        std::string file = include->get<std::string>();
        // The test is for ".." anywhere in the text, so a name such as "a..b.json" is refused too.
        // An include inside a part is also looked up from the scene's folder, not from the part's
        // own, since `folder` stays the same throughout the load.
        if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos)
            throw JsonIO::Error(where + ".include", "'" + file + "' must be a file under the scenes folder");
        if (in.size() != 1) throw JsonIO::Error(where, "an include stands alone, without other keys");
        if (std::find(context.including.begin(), context.including.end(), file) != context.including.end())
            throw JsonIO::Error(where + ".include", "'" + file + "' includes itself");
        std::string path = context.folder + "/" + file;
        try {
            context.parts.push_back(std::make_unique<JsonIO::Json>(JsonIO::Parse(ReadWholeFile(path))));
            context.including.push_back(file);
            std::string outer = context.file;
            context.file = path;
            // The part's object gets the same parent the include entry would have had, so it takes
            // that entry's place among the children.
            BuildObject(scene, *context.parts.back(), parent, file, depth + 1, context);
            // Put back so that components of later siblings are queued under the including file. A
            // throw skips this, which does no harm: the error ends the whole load and the context
            // goes with it.
            context.file = outer;
            context.including.pop_back();
        } catch (const JsonIO::Error& e) {
            // An error from a deeper include arrives here once per level; the check keeps the
            // innermost file's name instead of stacking the outer ones on top.
            if (std::string(e.what()).rfind(path, 0) == 0 || std::string(e.what()).find(".json") != std::string::npos) throw;
            throw JsonIO::Error(path, e.what());
        }
        return;
    }
    std::vector<Pending>& pending = context.pending;
    std::string name;
    auto nameField = in.find("name");
    if (nameField == in.end()) throw JsonIO::Error(where + ".name", "missing");
    JsonIO::Read(*nameField, name, where + ".name");
    if (name.empty() || name.find('/') != std::string::npos)
        throw JsonIO::Error(where + ".name", "an object name must be non-empty and without '/'");
    GameObject* object = scene.CreateObject(name, parent);
    // From here messages use the object's path, such as "Canvas/Cash.rect", instead of its index
    // in a list.
    std::string here = object->Path();
    CheckKeys(in, here);

    if (auto it = in.find("rect"); it != in.end()) {
        object->hasRect = true;
        ReadStrict(*it, object->rect, here + ".rect");
    }
    Vec3 position{};
    if (auto it = in.find("position"); it != in.end()) JsonIO::Read(*it, position, here + ".position");
    // With a rect, "position" is still read but its value is dropped; without one, an absent
    // "position" places the object at zero.
    if (!object->hasRect) object->SetLocalPosition(position);
    if (auto it = in.find("rotation"); it != in.end()) JsonIO::Read(*it, object->localEulerAngles, here + ".rotation");
    if (auto it = in.find("scale"); it != in.end()) JsonIO::Read(*it, object->localScale, here + ".scale");

    if (auto it = in.find("components"); it != in.end()) {
        if (!it->is_array()) throw JsonIO::Error(here + ".components", "expected a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const JsonIO::Json& c = (*it)[i];
            std::string at = here + ".components" + "[" + std::to_string(i) + "]";
            if (!c.is_object()) throw JsonIO::Error(at, "expected an object");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) throw JsonIO::Error(at + ".type", "missing component type");
            std::string typeName = type->get<std::string>();
            if (!ComponentRegistry::Has(typeName)) throw JsonIO::Error(at + ".type", "unknown component type '" + typeName + "'");
            // The component is attached now but its own fields wait for the second pass. Only
            // "enabled" is read at this point, straight into the component.
            Component* made = object->Attach(ComponentRegistry::Create(typeName));
            if (auto enabled = c.find("enabled"); enabled != c.end()) JsonIO::Read(*enabled, made->enabled, at + ".enabled");
            pending.push_back({made, &c, object, here + " [" + typeName + "]", context.file});
        }
    }
    if (auto it = in.find("children"); it != in.end()) {
        if (!it->is_array()) throw JsonIO::Error(here + ".children", "expected a list");
        for (std::size_t i = 0; i < it->size(); ++i)
            BuildObject(scene, (*it)[i], object, here + ".children[" + std::to_string(i) + "]", depth + 1, context);
    }
    // Set last, so that a hidden object's children are still built as authored.
    if (auto it = in.find("active"); it != in.end()) {
        bool active = true;
        JsonIO::Read(*it, active, here + ".active");
        object->SetActive(active);
    }
}

// A control's operation must exist, and its target must carry the operation's component.
void CheckCall(const Button& button, const std::string& where) {
    // A button may have no operation at all. One with an operation but no target still has the
    // operation's name and argument checked; only the test of what the target carries is left out.
    if (button.call.empty()) return;
    if (!ComponentRegistry::HasOperation(button.call))
        throw JsonIO::Error(where + ".call", "no component has the operation '" + button.call + "'");
    if (button.target && !ComponentRegistry::CanInvoke(*button.target, button.call))
        throw JsonIO::Error(where + ".call", "'" + button.target->Path() + "' has no component for '" + button.call + "'");
    ComponentRegistry::CheckArgument(button.call, button.argument, where + ".argument");
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path) {
    // "data/scenes/Game.json" gives "data/scenes", and a bare "Game.json" gives "." for the
    // current folder.
    std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
    return LoadText(ReadWholeFile(path), path, folder);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& where, const std::string& folder) {
    try {
        // Queued components point into this document, so it has to stay in scope until the binding
        // loop below is done.
        JsonIO::Json in = JsonIO::Parse(text);
        if (!in.is_object()) throw JsonIO::Error("", "a scene file holds one object");
        std::string name;
        auto nameField = in.find("name");
        if (nameField == in.end()) throw JsonIO::Error("name", "missing");
        JsonIO::Read(*nameField, name, "name");
        // Owned from the start, so an error thrown further down also frees the half-built scene.
        auto scene = std::make_unique<Scene>(name);
        auto objects = in.find("objects");
        if (objects == in.end() || !objects->is_array()) throw JsonIO::Error("objects", "expected a list of objects");
        LoadContext context;
        context.folder = folder;
        context.file = where;
        for (std::size_t i = 0; i < objects->size(); ++i)
            BuildObject(*scene, (*objects)[i], nullptr, "objects[" + std::to_string(i) + "]", 0, context);
        // The queue follows the depth-first walk: an object's components are bound in file order,
        // and before those of its children.
        for (auto& p : context.pending) {
            try {
                FieldBinder binder(*p.fields, *p.object, p.where);
                p.component->Bind(binder);
                // Fields that Bind did not ask for are refused here, which catches misspelt ones.
                // "type" and "enabled" are excepted because the first pass has already used them.
                binder.CheckAllRead({"type", "enabled"});
                // Has to follow Bind, which fills in the button's operation, target and argument.
                if (auto* button = dynamic_cast<Button*>(p.component)) CheckCall(*button, p.where);
            } catch (const JsonIO::Error& e) {
                // A tuning file read while binding already names its own file.
                if (p.file == where || std::string(e.what()).find(".json: ") != std::string::npos) throw;
                // Only components from an included part get their file added here; those of the
                // scene file itself are rethrown and named by the outer handler.
                throw JsonIO::Error(p.file, e.what());
            }
        }
        return scene;
    } catch (const JsonIO::Error& e) {
        std::string message = e.what();
        if (message.find(".json: ") != std::string::npos) throw;  // already names its file
        throw JsonIO::Error(where, message);
    }
}
