#pragma once
// Numbers for types, 0, 1, 2 ... in the order each is first asked for, one count per family (the
// component classes, the system types), the same for the whole program: by the type itself, not
// its type_info object, since libraries loaded apart may each hold one for a type.
#include <cstddef>
#include <typeinfo>

namespace engine {

enum class TypeFamily { Component, System };

size_t TypeNumber(TypeFamily family, const std::type_info& type);

}  // namespace engine
