#pragma once

namespace engine {

// Every tuning value of the physics world, with its default and unit, in one place. A scene sets its
// own with `scene.System<PhysicsWorld>().SetSettings(...)`; components read the ball and wall values
// when their body is made (fields on the component override them).
//
// The defaults hold the hardest case of the game: up to 500 balls of radius ~0.3, packed at the
// centre of a maze of 0.4 to 1 thick box walls (radius up to ~17-25) that spins about z at up to
// 500 deg/s and may reverse at full speed from one step to the next. The measurements behind each
// choice are written next to it and in docs/physics.md.
struct PhysicsSettings {
    // --- World ---
    float gravity = 9.81f;      // m/s^2, pulls along -y
    float gravityScale = 1.0f;  // factor on gravity, for the game's feel

    // --- Sub-steps and sweeps ---
    // Each 0.02 s step is cut into this many equal sub-steps. The walls stand still in their maze's
    // frame, so one holds however fast the maze turns: a ball that would move further than
    // ccdMotionThreshold radii in a sub-step (relative to the walls) is swept as a sphere of
    // ccdSweptRadius radii against the wall boxes of its frame, and stopped where it would meet one.
    // The sweep ignores the other balls: stopped at every ball, a crowd stalls (about a twentieth of
    // the balls left a ring maze in 10 s). Standalone boxes (not in a compound) are not swept.
    int subSteps = 1;
    // Measured in bench/physics_bench.cpp (500 balls at 8 x 9.81, the densest maze, 10 s of spin,
    // reversals and played turns, the wall guard off): a threshold of 1.5 let 20-47 balls through
    // walls, 1.0 none; a swept sphere of 0.8 radii let 1-13 through and kept more balls in (244 of
    // 500 against 136 under reversals): the sphere stops a ball short of the wall, where the crowd
    // behind it pushes it on.
    float ccdMotionThreshold = 1.0f;  // radii per sub-step; 0 turns the sweeps off
    float ccdSweptRadius = 0.2f;      // radii

    // --- Wall guard ---
    // A backstop: after every sub-step, a ball whose centre went through a wall box of its compound
    // (in the compound's frame) is put back where it was in that frame, at rest with the wall.
    // Crossings over a box's top or bottom edge count while the ball still touches the box. With more
    // than one sub-step the same check runs once more over the whole step's path: a ball that rounds
    // a wall's end from one sub-step to the next on a path whose chord cuts the wall goes back to
    // where it started the step.
    bool wallGuard = true;

    // --- Broadphase ---
    // Which pairs of objects are near enough to test. Set before the first object enters the world
    // (a scene sets its settings first); a change later is ignored.
    // The grid finds the pairs afresh every step, so a reversal costs it what a still maze does. At
    // level 106 with 500 balls and a player who turns back at full speed every second, run side by
    // side: 3.3 ms median and 7.4-7.5 p99 a step, against 4.7-4.9 and 16.6-16.8 with the axis sweep
    // (which pays for every pair of ends that pass each other: 8-10 ms of broadphase in a reversal
    // step) and 6.2 and 13.2 with the tree (whose enlarged bounds give half as many pairs again).
    enum class Broadphase { kDbvt, kAxisSweep, kGrid };
    Broadphase broadphase = Broadphase::kGrid;
    float broadphaseHalfExtent = 512.0f;  // units, the axis sweep's world box: +-this about the origin

    // --- Compounds (a maze's walls) ---
    // A compound's boxes are grouped by cells of this size into parts, one static body each; 0 gives
    // every box a body of its own. Own bodies are tested sphere against box straight, without the
    // compound's test around it, and in the same flicking play the wall guard put back 76 balls a
    // minute against 2023 with cells of 4, for the same cost. (Under moving walls, own bodies let
    // balls through walls in play; the walls now stand still in their frame.)
    float compoundCell = 0.0f;  // units

    // --- Solver ---
    int solverIterations = 10;
    bool splitImpulse = true;
    float erp2 = 0.2f;              // penetration recovery of contacts (the one that matters in 3.24)
    float startErp2 = 0.05f;        // softer recovery while freshly shown balls fly apart
    float startSoftSeconds = 0.5f;  // s, how long startErp2 holds after balls were shown
    // A maze's balls are shown packed inside each other. Their collision spheres start at this part of
    // their size and grow to the whole over startSoftSeconds, so the crowd opens as they grow rather
    // than all at once: at level 115 (500 balls) the first step met 19,400 pairs and cost 37-51 ms,
    // and the next ones 20-30; grown from a half, the start's costliest step met 3,800 and cost 8.
    float startRadius = 0.5f;       // of a ball's radius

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

    // --- Teleports ---
    // A compound whose pose jumps further than this in one step is placed there directly, the balls
    // in its frame with it, and lends them no speed: an instant re-orientation is not a motion.
    float teleportDegrees = 30.0f;  // degrees per step
    float teleportDistance = 5.0f;  // units per step
};

}  // namespace engine
