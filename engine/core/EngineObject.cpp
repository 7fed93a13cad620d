#include "engine/core/EngineObject.h"

#include <atomic>

namespace engine {
namespace {
// process-wide: an identity only has to be unique, and only its order is ever compared
std::atomic<uint64_t> g_nextId{1};
} // namespace

EngineObject::EngineObject() : _id(g_nextId++), _life(std::make_shared<LifeToken>()) {}
EngineObject::EngineObject(const EngineObject& other)
    : _id(g_nextId++), _life(std::make_shared<LifeToken>()), _name(other._name) {}
EngineObject::~EngineObject() { _life->alive = false; }

} // namespace engine
