#pragma once

// Starts the program: options, the reader library, the window, and the event loop until the
// window closes. Returns the program's exit status.
int runApplication(int argc, char** argv);
