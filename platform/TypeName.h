#pragma once
// Readable class name of a type ("GameManager").
#include <string>
#include <typeinfo>

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}
