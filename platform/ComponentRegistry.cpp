/*
 * Keeps two process-wide tables, one of component types and one of operations, and resolves scene
 * names through them. The part of an operation's name before the dot picks the type entry, whose
 * isInstance test then finds the component on the target. Registration has to come before lookups:
 * Create, NameOf and CheckArgument throw on an unknown name or type, while Invoke and CanInvoke
 * return false.
 */
#include "platform/ComponentRegistry.h"

#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace {
struct Entry {
    std::string name;
    std::type_index type;
    ComponentRegistry::Factory factory;
    std::function<bool(const Component&)> isInstance;
};
std::vector<Entry>& Types() {
    // Built on first use, so registration during static initialisation finds the table ready.
    static std::vector<Entry> types;
    return types;
}
struct OperationEntry {
    ComponentRegistry::Operation call;
    ComponentRegistry::ArgumentCheck check;
};
std::map<std::string, OperationEntry>& Operations() {
    static std::map<std::string, OperationEntry> operations;
    return operations;
}
// The pointer goes into the vector, so a later Add may invalidate it; use it at once.
const Entry* ByName(const std::string& name) {
    for (auto& e : Types())
        if (e.name == name) return &e;
    return nullptr;
}
}  // namespace

void ComponentRegistry::Add(const std::string& typeName, std::type_index type, Factory factory,
                            std::function<bool(const Component&)> isInstance) {
    // The first registration of a type name stands; a repeated operation name instead replaces the
    // earlier entry.
    if (ByName(typeName)) return;
    Types().push_back(Entry{typeName, type, std::move(factory), std::move(isInstance)});
}

void ComponentRegistry::AddOperation(const std::string& name, Operation operation, ArgumentCheck check) {
    Operations()[name] = OperationEntry{std::move(operation), std::move(check)};
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    const Entry* e = ByName(typeName);
    if (!e) throw JsonIO::Error("", "unknown component type '" + typeName + "'");
    return e->factory();
}

std::string ComponentRegistry::NameOf(const Component& component) {
    std::type_index type(typeid(component));
    // Compares the exact dynamic type, so an unregistered subclass throws here although isInstance
    // accepts it for its base.
    for (auto& e : Types())
        if (e.type == type) return e.name;
    throw JsonIO::Error("", std::string("component type not registered: ") + typeid(component).name());
}

bool ComponentRegistry::Has(const std::string& typeName) { return ByName(typeName) != nullptr; }

bool ComponentRegistry::HasOperation(const std::string& name) { return Operations().count(name) != 0; }

bool ComponentRegistry::CanInvoke(const GameObject& target, const std::string& name) {
    // "Button.Press" looks up "Button"; a name without a dot is looked up whole.
    const Entry* e = ByName(name.substr(0, name.find('.')));
    if (!e) return false;
    for (auto& c : target.Components())
        if (e->isInstance(*c)) return true;
    return false;
}

void ComponentRegistry::CheckArgument(const std::string& name, const JsonIO::Json& argument, const std::string& where) {
    auto op = Operations().find(name);
    if (op == Operations().end()) throw JsonIO::Error(where, "unknown operation '" + name + "'");
    op->second.check(argument, where);
}

bool ComponentRegistry::Invoke(GameObject& target, const std::string& name, const JsonIO::Json& argument) {
    auto op = Operations().find(name);
    if (op == Operations().end()) return false;
    const Entry* e = ByName(name.substr(0, name.find('.')));
    if (!e) return false;
    for (auto& c : target.Components())
        if (e->isInstance(*c)) {
            // Only the first match in component order is called; an exception from reading the
            // argument passes to the caller.
            op->second.call(*c, argument);
            return true;
        }
    return false;
}
