// The menus of the Audio settings page's sample rate and buffer length, each with its
// default first and the current choice marked; the device-change notices refill them too.
#pragma once

#include "core/Types.h"

class UIPopUp;

// "Default (%d Hz)" (or "Default" without a default rate) for 0, then the common rates;
// each item's 'Srat' message holds "rate". A current rate not in the list marks nothing.
void FillSampleRateMenu(UIPopUp* menu, int32 current, int32 defaultRate);
// "Default (%d msec, %d smpl)" (or "Default" without default milliseconds) for 0, then
// lengths from 2 to 200 milliseconds; a current length not among them gets its own item in
// its sorted place. Each item's 'Abuf' message holds "fpb".
void FillBufferSizeMenu(UIPopUp* menu, int32 current, int32 defaultMilliseconds, int32 defaultFrames);
