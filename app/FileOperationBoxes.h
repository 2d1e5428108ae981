// The file operations engine's questions and messages as the program's message boxes,
// and the system clipboard as SDL's.
#pragma once

// Installs both for the whole run; called once at start-up.
void InstallFileOperationBoxes();
