// The game's own words in the program's --help: what it is, its controls
// and the replays it keeps. The host's command line writes the rest.
#pragma once

#include "host/platform_desc.h"

inline constexpr VtProgramTexts vt_game_ProgramTexts{
    .summary = "Brakkel: steer a bouncing ball up endless towers.\n",
    .controls = "  Left/Right or A/D   steer; Up/Down or W/S move in menus\n"
                "  Enter or Space      confirm\n"
                "  Escape              pause, back\n"
                "  mouse               drag to steer, click buttons\n"
                "  game pad            stick or d-pad steers, A confirms,\n"
                "                      Back, Start or Guide pauses\n"
                "  F11                 full screen or window\n"
                "  F4                  quit\n",
    .keptFiles = "  Every finished game is recorded beside the progress, in\n"
                 "  replays{/}last-mode<M>.brkr, and a new best of mode M also in\n"
                 "  replays{/}best-mode<M>.brkr (.{/}replays for a portable game,\n"
                 "  {user}{/}replays when installed).\n",
};
