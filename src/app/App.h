#pragma once

#include "app/AppOptions.h"

namespace spinfall {

// Sets up the services and the scenes and runs the frame loop until the window closes, the frame
// budget is spent or a tool finishes. Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace spinfall
