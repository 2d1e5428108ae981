#!/usr/bin/python3
# Prints what eyeD3 reads of an MP3 file's ID3v2 tag, for the tag writer's tests, one value a
# line, sorted: the recording and original release dates (from whichever frames hold them),
# text frames, comments, the involved people (of TIPL, TMCL or IPLS), volume adjustments
# per channel (of RVA2 or RVAD), chapters and tables of contents, and any other frame's
# bytes in hex. Values that ID3v2.3 and ID3v2.4 keep in different frames print the same.
import sys

import eyed3
import eyed3.id3
import eyed3.id3.frames as frames

eyed3.log.setLevel("ERROR")
DATE_FRAMES = {b"TYER", b"TDAT", b"TIME", b"TDRC", b"TORY", b"XDOR", b"TDOR"}
PEOPLE_FRAMES = {b"TIPL", b"TMCL", b"IPLS"}
CODECS = {0: "latin-1", 1: "utf-16", 2: "utf-16-be", 3: "utf-8"}
CHANNELS = {1: "master", 2: "front right", 3: "front left", 4: "back right", 5: "back left",
            6: "front centre", 7: "back centre", 8: "bass"}


def texts(data):
    """The terminated texts of a frame's data: encoding byte, then texts."""
    codec = CODECS.get(data[0], "latin-1")
    body = data[1:].decode(codec, errors="replace")
    return [t for t in body.split("\x00")]


def volume_lines(frame):
    if frame.id == b"RVA2":
        adjustments = [frame]
    else:
        adjustments = frame.toV24()
    return ["volume\t%s\t%.3f\t%d" % (CHANNELS.get(a.channel_type, a.channel_type), a.adjustment, a.peak)
            for a in adjustments]


def main(path):
    tag = eyed3.id3.Tag()
    if not tag.parse(path):
        print("no tag")
        return
    lines = ["recording date\t%s" % tag.recording_date, "original release date\t%s" % tag.original_release_date]
    people = []
    for fid, frame_list in tag.frame_set.items():
        name = fid.decode("latin-1")
        for frame in frame_list:
            if fid in DATE_FRAMES:
                continue
            if fid in PEOPLE_FRAMES:
                found = [t for t in texts(frame.data) if t != ""]
                people += ["%s=%s" % (found[i], found[i + 1]) for i in range(0, len(found) - 1, 2)]
            elif fid in (b"RVA2", b"RVAD"):
                lines += volume_lines(frame)
            elif fid == b"COMM":
                lines.append("COMM\t%s\t%s\t%s" % (frame.lang.decode("latin-1"), frame.description, frame.text))
            elif fid == b"TXXX":
                lines.append("TXXX\t%s\t%s" % (frame.description, frame.text))
            elif fid == b"CHAP":
                title = frame.title if frame.title is not None else ""
                lines.append("CHAP\t%s\t%s-%s\t%s" % (frame.element_id.decode("latin-1"), frame.times.start,
                                                     frame.times.end, title))
            elif fid == b"CTOC":
                title = frame.description if frame.description is not None else ""
                children = ",".join(c.decode("latin-1") for c in frame.child_ids)
                lines.append("CTOC\t%s\t%s\t%s" % (frame.element_id.decode("latin-1"), children, title))
            elif isinstance(frame, frames.TextFrame):
                lines.append("%s\t%s" % (name, frame.text))
            else:
                lines.append("%s\t%s" % (name, frame.data.hex()))
    if people:
        lines.append("people\t" + "|".join(sorted(people)))
    print("version %d.%d" % tag.version[:2])
    for line in sorted(lines):
        print(line)


main(sys.argv[1])
