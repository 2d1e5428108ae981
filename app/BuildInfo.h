// The release's version, processor and build date, fixed when the build is configured.
#pragma once

#include "core/Types.h"

// "1.2.3 (x64)", or "1.2.3 (arm64)" in the ARM64 build.
const char* PlimoVersionText();
// "Mmm dd yyyy" of the configure time (SOURCE_DATE_EPOCH when it is set).
const char* PlimoBuildDate();
// "Plimo v1.2.3 (x64)": the title of the program's windows.
const char* PlimoWindowTitle();
// "1.2.3".
const char* PlimoVersionNumber();
// Addresses set when the build is configured (PLIMO_USER_GUIDE, PLIMO_SUPPORT_MAIL,
// PLIMO_DOWNLOAD_PAGE); empty when not set. The user guide is the source tree's README.
const char* PlimoUserGuideAddress();
const char* PlimoSupportMailbox();
// The download page, kept scrambled in the program and written into the buffer (at most
// size bytes with the terminator) only when it is opened.
void UnscrambleDownloadPage(char* buffer, int32 size);
