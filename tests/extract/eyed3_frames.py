#!/usr/bin/python3
# Prints the ID3v2 tag of an MP3 file as eyeD3 reads it, for the tag reader's tests: the
# version, then one line per text, comment and picture frame, fields separated by tabs.
import sys

import eyed3
import eyed3.id3

eyed3.log.setLevel("ERROR")
tag = eyed3.id3.Tag()
if not tag.parse(sys.argv[1]):
    print("no tag")
    sys.exit(0)
print("version %d.%d" % tag.version[:2])
for frame_id, frames in tag.frame_set.items():
    name = frame_id.decode("latin-1")
    for frame in frames:
        if name == "APIC":
            fields = [frame.mime_type.decode("latin-1") if isinstance(frame.mime_type, bytes) else frame.mime_type,
                      str(frame.picture_type), frame.description, frame.image_data.hex()]
        elif name == "COMM":
            fields = [frame.lang.decode("latin-1"), frame.description, frame.text]
        elif name == "TXXX":
            fields = [frame.description, frame.text]
        elif name.startswith("T"):
            fields = [str(frame.text)]
        else:
            continue
        print("\t".join([name] + fields))
