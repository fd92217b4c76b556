#pragma once
// Maps the component type names and operation names used in scene files to code.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/Json.h"

class Component;
class GameObject;
template <class T> class MethodBinder;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&, const JsonIO::Json& argument)>;
    // Reads an authored argument the way the operation will, throwing JsonIO::Error if it can't.
    using ArgumentCheck = std::function<void(const JsonIO::Json& argument, const std::string& where)>;

    // The type under `typeName`, with the methods it names for the scene's controls when it
    // has `static void BindMethods(MethodBinder<T>&)` of its own (beside its class, so that a
    // new control's method is named where it is written).
    template <class T>
    static void Register(const std::string& typeName);
    // "Type.Operation" without an argument.
    template <class T>
    static void RegisterOperation(const std::string& name, void (T::*operation)()) {
        AddOperation(name, [operation](Component& c, const JsonIO::Json&) { (static_cast<T&>(c).*operation)(); },
                     [](const JsonIO::Json& argument, const std::string& where) {
                         if (!argument.is_null()) throw JsonIO::Error(where, "this operation takes no argument");
                     });
    }
    // "Type.Operation" with one argument read from the scene (int, bool, float or text).
    template <class T, class A>
    static void RegisterOperation(const std::string& name, void (T::*operation)(A)) {
        AddOperation(name, [operation](Component& c, const JsonIO::Json& argument) {
            std::decay_t<A> value{};
            JsonIO::Read(argument, value, "argument");
            (static_cast<T&>(c).*operation)(value);
        }, [](const JsonIO::Json& argument, const std::string& where) {
            std::decay_t<A> value{};
            JsonIO::Read(argument, value, where);
        });
    }

    static std::unique_ptr<Component> Create(const std::string& typeName);
    static std::string NameOf(const Component& component);
    static bool Has(const std::string& typeName);
    static bool HasOperation(const std::string& name);
    // Whether `target` carries a component that `name` ("Type.Operation") can be called on.
    static bool CanInvoke(const GameObject& target, const std::string& name);
    // Throws JsonIO::Error at `where` when `argument` does not suit the operation `name`.
    static void CheckArgument(const std::string& name, const JsonIO::Json& argument, const std::string& where);
    // Calls `name` on the first component of `target` of the operation's type.
    // False when the type or operation is unknown or the target has no such component.
    static bool Invoke(GameObject& target, const std::string& name, const JsonIO::Json& argument);


private:
    static void Add(const std::string& typeName, std::type_index type, Factory factory,
                    std::function<bool(const Component&)> isInstance);
    static void AddOperation(const std::string& name, Operation operation, ArgumentCheck check);
};

// Hands a component's methods to the registry under "Type.Method", the type as registered.
// A method inherited from a base class is called on the registered type.
template <class T>
class MethodBinder {
public:
    explicit MethodBinder(std::string registeredName) : typeName(std::move(registeredName)) {}

    // A method without an argument.
    template <class C>
        requires std::is_base_of_v<C, T>
    void operator()(const std::string& name, void (C::*method)()) {
        ComponentRegistry::RegisterOperation<T>(typeName + "." + name, static_cast<void (T::*)()>(method));
    }
    // A method with one argument read from the scene (int, bool, float or text).
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    void operator()(const std::string& name, void (C::*method)(A)) {
        ComponentRegistry::RegisterOperation<T, A>(typeName + "." + name, static_cast<void (T::*)(A)>(method));
    }

private:
    std::string typeName;
};

template <class T>
void ComponentRegistry::Register(const std::string& typeName) {
    Add(typeName, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    if constexpr (requires(MethodBinder<T>& methods) { T::BindMethods(methods); }) {
        MethodBinder<T> methods(typeName);
        T::BindMethods(methods);
    }
}
