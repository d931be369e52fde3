#pragma once

#include <chrono>

// The session's event pump in the window: runs pending Qt events, so that operations, loops
// and timers run nested inside a wait. When none is pending and `mayBlockFor` is above zero, it
// blocks in the event loop until the next event or the end of that time, whichever comes
// first: a wait neither sleeps past an event nor keeps a core busy.
void pumpEvents(std::chrono::milliseconds mayBlockFor);

// How many pumpEvents calls are running one inside another: an operation started during a wait
// runs one level deeper than the operation that waits.
int pumpDepth();
