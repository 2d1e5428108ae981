// Every MIDI file of a folder tree, or one file, imported as phrase definitions: the first
// phrase of each track of the harmonised song the file gives (MIDIFileImport::
// CreateHarmonizedSong), or its rhythm on note 60. The definitions are appended to the
// caller's list in order, named after the file ("name" for the first track that gives one,
// "name_<track number from 1>" for the others). With maxBars above 0 each is cut at that many
// bars of 1024 ticks. Sub-folders come first and every file of a folder is tried whatever its
// extension; a symbolic link to a folder is never followed and only regular files are read.
// Sub-folders and files go in name order. The results are 0.
#pragma once

#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class PhraseDef;

int32 ImportMIDIFolderAsPhrases(const char* folder, TObjectList<PhraseDef*>& destination, int32 noteMode,
    bool trimToStart, int32 maxBars);
// trackIds, when given, keeps only the tracks with those ids.
int32 ImportMIDIFileAsPhrases(const char* path, TObjectList<PhraseDef*>& destination, int32 noteMode,
    bool trimToStart, int32 maxBars, const TArray<int32>* trackIds);
// Notes that start within 16 ticks of a group's first become one event on note 60.
int32 ImportMIDIFolderAsRhythms(const char* folder, TObjectList<PhraseDef*>& destination, bool trimToStart,
    int32 maxBars);
int32 ImportMIDIFileAsRhythms(const char* path, TObjectList<PhraseDef*>& destination, bool trimToStart,
    int32 maxBars);
