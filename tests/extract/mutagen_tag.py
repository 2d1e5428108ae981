#!/usr/bin/python3
# Tags an MP3 file with mutagen for the tag writer's tests. "rich": an ID3v2.4 tag with a
# recording time, an original release date, people lists, a volume adjustment, a chapter
# with its table of contents, ID3v2.4's other text frames and a comment. "itunes": an ID3v2.3
# tag as iTunes leaves it, its gapless and normalisation comments before the user's comment
# (mutagen writes shorter frames first).
import sys

import mutagen.id3 as id3


def rich(tag):
    tag.add(id3.TIT2(encoding=3, text="Rich Title"))
    tag.add(id3.TPE1(encoding=3, text="Artïst"))
    tag.add(id3.TDRC(encoding=3, text="2020-05-17T13:45"))
    tag.add(id3.TDOR(encoding=3, text="1999-02-03"))
    tag.add(id3.TIPL(encoding=3, people=[["producer", "Bob"], ["engineer", "Al"]]))
    tag.add(id3.TMCL(encoding=3, people=[["guitar", "Jim"]]))
    tag.add(id3.RVA2(desc="track", channel=1, gain=-3.5, peak=0.9))
    tag.add(id3.TMOO(encoding=3, text="calm"))
    tag.add(id3.TSOP(encoding=3, text="Sort Artist"))
    tag.add(id3.TSST(encoding=3, text="Subtitle"))
    tag.add(id3.TDRL(encoding=3, text="2021-01-02"))
    tag.add(id3.CHAP(element_id="ch0", start_time=0, end_time=500,
                     sub_frames=[id3.TIT2(encoding=3, text="Chäpter One " + "x" * 140)]))
    tag.add(id3.CTOC(element_id="toc", flags=id3.CTOCFlags.TOP_LEVEL | id3.CTOCFlags.ORDERED,
                     child_element_ids=["ch0"], sub_frames=[id3.TIT2(encoding=3, text="Contents")]))
    tag.add(id3.COMM(encoding=3, lang="eng", desc="", text="rich comment"))
    return 4


def itunes(tag):
    tag.add(id3.TIT2(encoding=1, text="Gapless Song"))
    tag.add(id3.TYER(encoding=0, text="2019"))
    tag.add(id3.COMM(encoding=0, lang="eng", desc="iTunSMPB",
                     text=" 00000000 00000210 000003F4 000000000000AC4C 00000000 00000000"))
    tag.add(id3.COMM(encoding=0, lang="eng", desc="iTunNORM",
                     text=" 00000250 000002A1 00001C1C 00001E3E 0000A8F0 0000A8F0 00007FFF 00007FFF 0000A8F0 0000A8F0"))
    tag.add(id3.COMM(encoding=1, lang="eng", desc="",
                     text="The take we kept, recorded late on a Sunday with the old amplifier and the new microphone"))
    return 3


tag = id3.ID3()
version = {"rich": rich, "itunes": itunes}[sys.argv[1]](tag)
tag.save(sys.argv[2], v2_version=version)
