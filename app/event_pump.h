#pragma once

// The session's event pump in the window: runs pending Qt events (so operations, loops and
// timers run nested inside a wait) and then sleeps about a millisecond, so that a wait does
// not keep a core busy.
void pumpEvents();
