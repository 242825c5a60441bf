// How many worker threads Mesa's CPU rasteriser is given.
// Free of the graphics library so it can be checked without a display.
#pragma once

namespace platform {

// Half the machine's cores, at least 2 and at most 4. A crowded room fills
// several translucent layers over the whole window each frame, and its
// rasteriser time shrinks with more workers (measured with 2 and 4 on eight
// cores: 99th percentile 27 ms and 21 ms), while an idle menu costs about the
// same with either. More than 4 only adds hand-offs for frames this small,
// and half the cores leaves the game's own thread and the desktop theirs.
// `cores` is 0 where the count is unknown.
inline int rasteriser_threads(unsigned cores) {
    const unsigned half = cores / 2;
    return half < 2 ? 2 : half > 4 ? 4 : static_cast<int>(half);
}

}  // namespace platform
