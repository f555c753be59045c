#pragma once

namespace platform {

// Qt fills large gradients, such as the track bars' grooves, on its global thread pool; this has
// its threads leave as soon as a fill is done instead of idling for half a minute. Made once, at
// start-up, for the whole process.
void LetPaintingThreadsLeaveWhenDone();

}  // namespace platform
