// What spells warn the computer player of through the duel's ReportHazard.
#pragma once

enum HazardType {
    kHazardTornado = 0,   // the tornado's position, each frame of its first 800 centiseconds
    kHazardFlood = 1,     // once, when cast; the position is not used
    kHazardQuicksand = 3, // the quicksand's centre, when cast and while it stamps the ground
    // 2 and 4 are handled by the computer player, but no spell reports them.
};
