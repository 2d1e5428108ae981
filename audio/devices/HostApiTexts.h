// What the settings show for the stored host API names: all three play through SDL2's
// audio, so each is named by the buffer it asks for. The stored names stay as every version
// wrote them ("hostapi" in the settings).
#pragma once

// The shown text of a stored host API name; any other name (and null) as it is.
const char* ShownHostApiName(const char* storedName);
// How the three differ, for the help of a host API choice.
const char* HostApiChoiceHelp();
