#pragma once

// The session's event pump in the window: runs pending Qt events (so operations, loops and
// timers run nested inside a wait) and then sleeps about a millisecond, so that a wait does
// not keep a core busy.
void pumpEvents();

// How many pumpEvents calls are running one inside another: an operation started during a wait
// runs one level deeper than the operation that waits.
int pumpDepth();
