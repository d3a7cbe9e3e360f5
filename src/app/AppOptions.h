#pragma once

#include <optional>
#include <string>

#include "engine/services/ConsentRegionService.h"

namespace spinfall {

// What the command line asked for. Parsed in main(), read by the app and, through the service
// registry, by the scenes (the level override, the development run flag).
struct AppOptions {
    std::optional<int> level;      // --level N: play level N this run (the stored progress is kept)
    bool dev = false;              // --dev: desktop development run (mouse drives the maze)
    bool headless = false;         // --headless: no window, no GL; same scenes, fixed frame time
    std::optional<int> frames;     // --frames N: stop after N frames
    std::string screenshot;        // --screenshot FILE.png: write the last frame, then exit
    std::string dataDir;           // --data-dir DIR: where settings.ini lives
    bool sandbox = false;          // --sandbox: the physics sandbox scene instead of the game
    bool autoplay = false;         // --autoplay: the game plays itself
    bool hintPlayer = false;       // --hint-player: a player who plays only by the hints (HintPlayer.h)
    bool physicsStats = false;     // --physics-stats: print the physics cost per step at exit
    std::optional<int> lastLevel;  // --levels A-B: play from A (level) to B, then stop
    std::string report;            // --report FILE.json: what happened in every maze played
    std::string ballTrace;         // --ball-trace FILE.jsonl: every ball of the maze in play, each second
    int ballSeed = 0;              // --ball-seed N: another draw of the balls' starting depths
    // --region eea|other|unknown: the consent-region answer, instead of the device's
    std::optional<engine::RegionResult> region;
    int windowWidth = 0;  // --window-size WxH: open the window at this size (0: the default)
    int windowHeight = 0;
    std::string screen;       // --screen NAME: open that screen of the game at start (ShowScreen.h)
    std::string inputScript;  // --input FILE.jsonl: play this script of touches and keys (InputScript.h)
    std::string recordInput;  // --record-input FILE.jsonl: write what the player did, to replay it
};

}  // namespace spinfall
