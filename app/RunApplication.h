// The application layer's run routine, as far as it exists: one window, the settings, and
// the single-instance lock.
#pragma once

class PApplication;

// Takes the single-instance lock ("mutex.Plimo"); when another instance holds it, hands
// it the arguments and returns. Otherwise opens the main window and runs the application
// until its last window closes. 0 in both cases.
int RunApplication(PApplication& application);
