#pragma once

namespace engine {

// Every tuning value of the physics world, with its default and unit, in one place. A scene sets its
// own with `scene.System<PhysicsWorld>().SetSettings(...)`; components read the ball and wall values
// when their body is made (fields on the component override them).
//
// The defaults hold the hardest case of the game: up to 500 balls of radius ~0.3, packed at the
// centre of a maze of 0.4 to 1 thick box walls (radius up to ~17-25) that spins about z at up to
// 500 deg/s and may reverse at full speed from one step to the next. The measurements behind each
// choice are written next to it and in PhysicsWorld.h.
struct PhysicsSettings {
    // --- World ---
    float gravity = 9.81f;      // m/s^2, pulls along -y
    float gravityScale = 1.0f;  // factor on gravity, for the game's feel

    // --- Sub-steps ---
    // Each 0.02 s step is cut into n equal sub-steps; the kinematic walls move to their interpolated
    // pose before every sub-step. n is chosen per step from how far a wall point next to a ball moves:
    //   travel = (|w_z| + reversalWeight * |w_z - w_z,prev|) * reach * dt_sub   (w: spin in rad/s)
    // for the turn about the compound's own z, with reach the farthest ball's distance from the
    // compound's centre plus a margin, at most the reach of the walls standing in the plane (a wall
    // point farther out than every ball can never sweep into one; the keeper plates, thin across z,
    // slide over themselves and never sweep toward a ball); and the same for a tilt, over every box.
    // travel must stay below subStepTravel * the thinnest wall, so no wall can pass over a ball
    // centre within one sub-step. A still maze costs minSubSteps; a fixedSubSteps above 0 overrides
    // the policy (benchmarks).
    // Leaving the keepers out takes a third fewer sub-steps at 500 deg/s (9.8 against 14.7 in
    // bench/physics_bench.cpp). Without the wall guard's whole-step pass it let balls through walls
    // in play (1 to 5 in levels 1-60 and 100-110); reaches measured from the z axis alone (8.9
    // sub-steps) did too.
    int minSubSteps = 1;
    int maxSubSteps = 16;
    // 2 took 4 sub-steps at 500 deg/s where 0.9 takes 9, with no leak in bench/physics_bench.cpp,
    // but let balls through walls in play (levels 10, 24 and 42, before the whole-step pass).
    float subStepTravel = 0.9f;  // fraction of the thinnest wall a wall may sweep per sub-step
    float reversalWeight = 0.5f;  // extra weight of a change of spin against the previous step
    int fixedSubSteps = 0;        // > 0: always this many sub-steps

    // --- Wall guard ---
    // After every sub-step, a ball whose centre went through a wall box of a kinematic compound (seen
    // in the compound's own frame) is put back where it was in that frame, moving with the wall.
    // Crossings over a box's top or bottom edge count while the ball still touches the box. After the
    // last sub-step the same check runs once more over the whole step's path: a ball that rounds a
    // wall's end from one sub-step to the next on a path whose chord cuts the wall goes back to where
    // it started the step.
    bool wallGuard = true;

    // --- Broadphase ---
    // Which pairs of objects are near enough to test. Set before the first object enters the world
    // (a scene sets its settings first); a change later is ignored.
    enum class Broadphase { kDbvt, kAxisSweep };
    Broadphase broadphase = Broadphase::kDbvt;
    float broadphaseHalfExtent = 512.0f;  // units, the axis sweep's world box: +-this about the origin

    // --- Kinematic compounds ---
    // Size of the cells a compound's boxes are grouped by into parts. Bullet allocates a compound
    // test's two small arrays for every new ball-part pair (about 160-220 allocations per 0.02 s step
    // at 500 deg/s, 500 balls). A plain box body per wall piece allocated nothing, cost the same
    // instructions, and let balls through walls in play (level 10 in both runs tried): kept out.
    float compoundCell = 4.0f;  // units

    // --- Solver ---
    int solverIterations = 10;
    bool splitImpulse = true;
    float erp2 = 0.2f;              // penetration recovery of contacts (the one that matters in 3.24)
    float startErp2 = 0.05f;        // softer recovery while freshly shown balls fly apart
    float startSoftSeconds = 0.5f;  // s, how long startErp2 holds after balls were shown

    // --- Balls (RigidBody) ---
    float ballMass = 1.0f;  // kg
    float ballFriction = 0.3f;
    float ballRestitution = 0.3f;
    float ballLinearDamping = 0.0f;   // fraction of velocity lost per second
    float ballAngularDamping = 0.1f;  // fraction of spin lost per second

    // --- Walls (BoxCollider, KinematicCompound) ---
    float wallFriction = 0.5f;
    float wallRestitution = 0.3f;

    // --- Springs (SpringJoint) ---
    // A plain force along the line between the balls, applied every sub-step:
    //   f = stiffness * (length - rest) + damping * (relative velocity along the line)
    //   with length - rest taken as 0 while the spring is slack (tensionOnly): a rope more than a
    //   spring, so linked balls never push each other apart.
    // rest = the distance between the balls when they were linked, plus springSlack.
    float springStiffness = 10.0f;  // N/m
    float springDamping = 0.2f;     // N s/m
    float springSlack = 0.0f;       // units added to the measured rest length
    bool springTensionOnly = false;

    // --- Kinematic teleports ---
    // A compound whose pose jumps further than this in one step is placed there directly (no sweep,
    // no wall speed, no guard for that step): an instant re-orientation is not a motion.
    float teleportDegrees = 30.0f;  // degrees per step
    float teleportDistance = 5.0f;  // units per step
};

}  // namespace engine
