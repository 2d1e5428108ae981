// The previews of the Content column: the text, image, audio and MIDI views registered in the
// content-view table by the format codes they show.
#pragma once

// Registers the makers once; later calls change nothing. Called at start, before the
// first file list is filled.
void RegisterContentPreviews();
