#pragma once

#include <optional>
#include <vector>

#include "planner/Autoplay.h"
#include "planner/PlanTask.h"

namespace spinfall {

// The autoplay's planner as an adviser: it watches the maze in play as the autoplay does (the route
// map of each maze, the balls that leave, the targets set aside, the places where the model was
// wrong), but it never touches the maze. Asked for a hint, it plans the autoplay's next leg from where
// the balls rest, in slices of kSliceSeconds a frame, and offers it: the spin to turn the maze to and
// the pace to turn it at. The hint shows it until the player has turned that far or gives up; the
// planner then waits, as the autoplay does after a leg, for the leg's target to come to rest before
// it plans the next.
//
// Every plan is made from the crowd as it was when the plan began, so the slices change when a hint
// is ready but never what it says.
class HintPlanner : public Autoplay {
public:
    static constexpr double kSliceSeconds = 0.002;  // planning per frame, at most

    enum class State {
        kIdle,      // no hint asked for
        kWaiting,   // asked for: the map is being made or the last leg's balls are still moving
        kPlanning,  // asked for: the plan is being made, in slices
        kReady,     // a leg is offered (leg())
    };
    struct Leg {
        float toDegrees = 0;         // the maze's spin at the end of the turn
        float degreesPerSecond = 0;  // the pace of the turn
    };

    // Asks for the next leg; nothing while one is asked for or offered.
    void Request();
    // The player has turned the leg offered, or the hint gave up on it: the planner watches its
    // target come to rest, then plans again when asked.
    void EndLeg();

    State state() const { return _state; }
    // The leg offered (kReady only).
    std::optional<Leg> leg() const;

    // Slices run so far and the longest (seconds of wall time), for the planning's benchmark; when
    // sliceLog is set, every slice's time is added to it.
    int slices() const { return _slices; }
    double longestSliceSeconds() const { return _longestSlice; }
    std::vector<double>* sliceLog = nullptr;

protected:
    void Update() override;

private:
    // Runs one slice of the task in hand; true once it is done.
    bool RunSlice(PlanTask<bool>& task);
    // Forgets the hint in hand (the maze was finished, the level left).
    void Reset();

    PlanBudget _budget{kSliceSeconds};
    PlanTask<bool> _mapTask;
    PlanTask<bool> _planTask;
    State _state = State::kIdle;
    bool _legOpen = false;  // the leg offered is on screen
    Leg _leg;
    int _slices = 0;
    double _longestSlice = 0;
};

}  // namespace spinfall
