#pragma once
// An authored call: a component and one of its named operations, with at most one argument.
// Buttons and authored callback lists hold these; content writes them as
//   {"target": "#Canvas/Victory:VictoryScreen", "operation": "NoThanks", "intArg": 0}
// (`kind` says which argument is passed: 0 none, 1 int, 2 float, 3 bool, 4 string).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace engine {

struct Binding {
    Handle<Component> target;
    std::string operation;
    int kind = 0;
    int intArg = 0;
    float floatArg = 0.0f;
    bool boolArg = false;
    std::string stringArg;

    void VisitFields(FieldVisitor& v) {
        v("target", target);
        v("operation", operation);
        v("kind", kind);
        v("intArg", intArg);
        v("floatArg", floatArg);
        v("boolArg", boolArg);
        v("stringArg", stringArg);
    }

    OperationArg Argument() const {
        switch (kind) {
        case 1: return intArg;
        case 2: return floatArg;
        case 3: return boolArg;
        case 4: return stringArg;
        default: return std::monostate{};
        }
    }
    // Calls the operation; a missing target or an unknown operation fails.
    void Call() const { target->CallOperation(operation, Argument()); }
    bool IsSet() const { return target != nullptr && !operation.empty(); }
};

} // namespace engine
