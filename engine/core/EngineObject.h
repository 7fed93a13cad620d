#pragma once
// Base of everything the engine owns and game code refers to through handles: scene objects,
// components and data assets. Liveness lives in a shared token so a handle can outlive its
// target safely and then compare equal to none.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class EngineObject {
public:
    EngineObject();
    // A copy is a new object: new id, new life.
    EngineObject(const EngineObject& other);
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject();

    uint64_t InstanceId() const { return _id; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

protected:
    void MarkDead() { _life->alive = false; }

private:
    uint64_t _id;
    std::shared_ptr<LifeToken> _life;
    std::string _name;
};

} // namespace engine
