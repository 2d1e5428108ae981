// The release's version, processor and build date, fixed when the build is configured.
#pragma once

// "1.2.3 (x64)", or "1.2.3 (arm64)" in the ARM64 build.
const char* PlimoVersionText();
// "Mmm dd yyyy" of the configure time (SOURCE_DATE_EPOCH when it is set).
const char* PlimoBuildDate();
// "Plimo v1.2.3 (x64)": the title of the program's windows.
const char* PlimoWindowTitle();
