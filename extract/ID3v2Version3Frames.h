// The frames of ID3v2.4 that ID3v2.3 keeps in another form, converted for a tag written as
// ID3v2.3, so that the recording date, the people lists and the volume adjustment stay
// readable to ID3v2.3 readers.
#pragma once

#include "extract/ID3v2Tag.h"

// In place, keeping the order of the frames (a converted frame takes the place of the first
// frame it comes from); frames that are compressed or encrypted stay as they are:
// - TDRC (recording time) gives TYER (year), TDAT (DDMM) and TIME (HHMM) as far as it holds
//   them; TDOR (original release time) gives TORY (year) and, for a fuller date, XDOR (the
//   whole date, as ID3v2.3 taggers keep it). A frame the tag already holds is not replaced;
//   a time that does not begin with a four-digit year stays as it is.
// - TIPL and TMCL (involved people, musicians) join an IPLS frame, after its own pairs.
// - RVA2 (volume adjustment) gives RVAD: of the frame identified "track" (else the first),
//   the master volume for both front channels unless they have their own, the back
//   channels, the front centre and the bass, in 1/512 dB with 16-bit peaks. Every RVA2 goes,
//   also when the tag holds an RVAD already: ID3v2.3 readers refuse it.
// Every other frame, ID3v2.4's text frames among them (TMOO, TSOP, TSST, TDRL, ...), stays:
// ID3v2.3 readers take them as the text frames they are.
void ConvertID3v2FramesToVersion3(ID3v2Tag& tag);
