#pragma once
// Bullet's discrete world with two additions the contact events need:
// - the velocity each body carries into the solver, recorded per step, so an impact reports
//   the speed it hit with rather than what is left after the solver stopped it;
// - which manifolds are CCD's speculative ones, so they are not mistaken for contact.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Numbers the step about to run; snapshots are tagged with it.
    void BeginStep(std::uint64_t stepIndex) { _stepIndex = stepIndex; }
    // Valid after a step until the next one.
    bool IsPredictive(const btPersistentManifold* manifold) const;
    void CollectPredictive();
    // Speculative manifolds name their bodies; drop them before a body leaves the world so no
    // stale pointer survives until the next step releases them.
    void ReleasePredictive();

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    std::uint64_t _stepIndex = 0;
    std::vector<const btPersistentManifold*> _predictive;
};

} // namespace engine
