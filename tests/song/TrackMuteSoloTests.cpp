// Track mute and solo: what is silent with the metronome, folders and soloed tracks, how mute
// and solo carry up through nested folders, the tracks a solo reports silent, saving and
// restoring, and folders of a damaged file that contain each other.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/song/Song.h"

namespace {

// A song of tracks named by letter: "A" ... instrument tracks, "M" the metronome, "F", "G"
// folders. Each name may be followed by '>' and the folder it sits in ("A>F").
class TrackSong {
public:
    explicit TrackSong(const std::vector<std::string>& layout)
    {
        int32 nextId = 1;
        for (const std::string& entry : layout) {
            const std::string label = entry.substr(0, 1);
            const bool folder = label == "F" || label == "G" || label == "H";
            const int32 id = label == "M" ? Track::kMetronomeId : nextId++;
            auto* track = new Track(folder ? Track::kKindFolder : Track::kKindInstrument, id, nullptr, &song, false);
            track->SetName(label.c_str());
            song.AppendTrack(track);
        }
        for (const std::string& entry : layout) {
            if (entry.size() > 2)
                (*this)[entry.substr(0, 1)]->folderId = (*this)[entry.substr(2, 1)]->GetId();
        }
    }

    Track* operator[](const std::string& label) const
    {
        for (Track* track : song.tracks) {
            if (label == track->GetName()->String())
                return track;
        }
        ADD_FAILURE() << "no track " << label;
        return nullptr;
    }

    // The labels of the tracks for which the test holds, in song order.
    template <typename Test>
    std::string Which(Test test) const
    {
        std::string labels;
        for (Track* track : song.tracks) {
            if (test(*track))
                labels += track->GetName()->String();
        }
        return labels;
    }

    Song song;
};

TEST(TrackMuteSolo, WhatIsSilent)
{
    struct Case {
        const char* what;
        std::string muted, soloed;
        std::string silent, silencedBySolo;
    };
    // A and B instrument tracks, M the metronome, F a folder holding nothing.
    const Case cases[] = {
        {"nothing set", "", "", "", ""},
        {"mutes", "AM", "", "AM", ""},
        {"a soloed track is never silent, muted or not", "A", "A", "B", "BMF"},
        {"the metronome and folders keep their own mute", "MF", "A", "BMF", "BMF"},
        {"two soloed", "", "AB", "", "MF"},
    };
    for (const Case& c : cases) {
        TrackSong tracks({"A", "B", "M", "F"});
        for (char label : c.muted)
            tracks[std::string(1, label)]->mute = true;
        for (char label : c.soloed)
            tracks[std::string(1, label)]->solo = true;
        EXPECT_EQ(tracks.Which([](const Track& t) { return t.IsEffectivelyMuted(); }), c.silent) << c.what;
        EXPECT_EQ(tracks.Which([](const Track& t) { return t.IsSilencedBySolo(); }), c.silencedBySolo) << c.what;
    }
    Track alone(Track::kKindInstrument, 1, nullptr, nullptr, false);
    alone.SetMute(true);
    EXPECT_TRUE(alone.IsEffectivelyMuted());
    alone.SetSolo(true, nullptr);
    EXPECT_FALSE(alone.IsEffectivelyMuted());
    EXPECT_FALSE(alone.IsSilencedBySolo());
}

TEST(TrackMuteSolo, MuteCarriesUpThroughFolders)
{
    // G holds F and C; F holds A and B; D stands outside.
    struct Step {
        const char* track;
        bool mute;
        std::string mutedAfter;
    };
    struct Case {
        const char* what;
        std::string soloed;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"all members muted mute the folder, then the folder above",
            "",
            {
                {"A", true, "A"},
                {"B", true, "FAB"},
                {"C", true, "GFABC"},
                {"D", true, "GFABCD"},
                // One member sounding again unmutes every folder above it.
                {"A", false, "BCD"},
            }},
        {"a soloed member keeps its folder sounding", "A",
            {
                {"B", true, "B"},
                {"A", true, "AB"},
            }},
        {"while another track is soloed, members count as muted", "D",
            {
                {"A", false, "GF"},
            }},
    };
    for (const Case& c : cases) {
        TrackSong tracks({"G", "F>G", "A>F", "B>F", "C>G", "D"});
        for (char label : c.soloed)
            tracks[std::string(1, label)]->solo = true;
        for (const Step& step : c.steps) {
            tracks[step.track]->SetMute(step.mute);
            EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetMute(); }), step.mutedAfter)
                << c.what << ": " << step.track << (step.mute ? " muted" : " unmuted");
        }
    }
}

TEST(TrackMuteSolo, SoloCarriesUpWhenAFolderIsAllSoloed)
{
    struct Step {
        const char* track;
        bool solo;
        std::string soloedAfter;
        std::string silenced;
    };
    // G holds F and C; F holds A and B; D stands outside; M is the metronome.
    const std::vector<Step> steps = {
        {"A", true, "A", "BCD"},
        {"B", true, "FAB", "CD"},
        {"C", true, "GFABC", "D"},
        {"B", false, "AC", "BD"},
        {"A", false, "C", "ABD"},
        {"C", false, "", "D"},
    };
    TrackSong tracks({"G", "F>G", "A>F", "B>F", "C>G", "D", "M"});
    tracks["D"]->mute = true;
    for (const Step& step : steps) {
        TList<Track*> silenced;
        tracks[step.track]->SetSolo(step.solo, &silenced);
        EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetSolo(); }), step.soloedAfter)
            << step.track << (step.solo ? " soloed" : " unsoloed");
        std::string labels;
        for (Track* track : silenced)
            labels += track->GetName()->String();
        EXPECT_EQ(labels, step.silenced) << step.track << (step.solo ? " soloed" : " unsoloed");
    }
}

TEST(TrackMuteSolo, FoldersThatContainEachOtherEndTheWalk)
{
    // F and G hold each other; G also holds A.
    TrackSong tracks({"F", "G>F", "A>G"});
    tracks["F"]->folderId = tracks["G"]->GetId();
    tracks["A"]->SetMute(true);
    EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetMute(); }), "A") << "F sounds, so G does";
    tracks["F"]->SetMute(true);
    EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetMute(); }), "FGA");
    tracks["A"]->SetMute(false);
    EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetMute(); }), "");
    TList<Track*> silenced;
    tracks["A"]->SetSolo(true, &silenced);
    EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetSolo(); }), "A");
    tracks["F"]->SetSolo(true, nullptr);
    EXPECT_EQ(tracks.Which([](const Track& t) { return t.GetSolo(); }), "FGA");
    // A track that is its own folder.
    tracks["A"]->folderId = tracks["A"]->GetId();
    tracks["A"]->SetSolo(false, nullptr);
    tracks["A"]->SetMute(true);
    EXPECT_TRUE(tracks["A"]->GetMute());
    // A folder id no track has ends the walk at once.
    tracks["A"]->folderId = 99;
    tracks["A"]->SetMute(false);
    EXPECT_FALSE(tracks["A"]->GetMute());
}

TEST(TrackMuteSolo, SaveAndMuteThenRestore)
{
    struct Case {
        bool mute, solo, otherSoloed;
        bool effectiveMute;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {true, true, false, false},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        TrackSong tracks({"A", "B"});
        Track* track = tracks["A"];
        track->mute = c.mute;
        track->solo = c.solo;
        tracks["B"]->solo = c.otherSoloed;
        EXPECT_EQ(track->SaveAndMute(), c.effectiveMute);
        EXPECT_TRUE(track->GetMute());
        EXPECT_FALSE(track->GetSolo());
        EXPECT_EQ(track->savedEffectiveMute, c.effectiveMute);
        track->RestoreMuteAndSolo();
        EXPECT_EQ(track->GetMute(), c.mute);
        EXPECT_EQ(track->GetSolo(), c.solo);
    }
}

} // namespace
