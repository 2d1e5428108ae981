// The genre list of ID3 tags, in the spellings stored tags use.
#include "extract/GenreNames.h"

#include <cstring>
#include <iterator>

namespace {

// Turns genre numbers, bare or written inside a text, into names. A genre's number is its index in
// this table, so new names may go only at the end; moving one would rename the genre of tags
// already stored. GenreName guards the bounds of the table and answers null outside them.
// DecodeGenreText looks for a number in parentheses, asks GenreName for it and keeps the text
// where that gives no name.
constexpr const char* kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel",
    "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // 80 onwards: the extensions that later taggers added.
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian rock", "Merengue", "Salsa", "Thrash Metal",
    "Anime", "JPop", "Synthpop",
    // 148 onwards.
    "Abstract", "Art Rock", "Baroque", "Bhangra", "Big beat", "Breakbeat", "Chillout", "Downtempo", "Dub", "EBM",
    "Eclectic", "Electro", "Electroclash", "Emo", "Experimental", "Garage", "Global", "IDM", "Illbient",
    "Industro-Goth", "Jam Band", "Krautrock", "Leftfield", "Lounge", "Math Rock", "New Romantic", "Nu-Breakz",
    "Post-Punk", "Post-Rock", "Psytrance", "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical",
    "Audiobook", "Audio theatre", "Neue Deutsche Welle", "Podcast", "Indie-Rock", "G-Funk", "Dubstep",
    "Garage Rock", "Psybient",
};
// Stops the build when the count changes by accident. A forgotten comma is caught too, since it
// would join two neighbouring names and shift the numbers after them; two swapped names are not.
static_assert(std::size(kGenres) == 192);

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const char* GenreName(int32 number)
{
    // The number is signed, so both bounds are needed: 191 gives the last name, while -1, 192 and
    // the 255 of an ID3v1 tag without a genre give null.
    return number >= 0 && number < int32(std::size(kGenres)) ? kGenres[number] : nullptr;
}

std::string DecodeGenreText(const char* text)
{
    if (text == nullptr)
        return {};
    const char* open = std::strchr(text, '(');
    // The search starts at the '(', so a ')' before it is passed over and the distance between the
    // two cannot be negative.
    const char* close = open != nullptr ? std::strchr(open, ')') : nullptr;
    if (close != nullptr) {
        const ptrdiff_t digits = close - open - 1;
        int32 number = 0;
        // At most three digits keep the number at 999 or below, far from overflow. "()" has no
        // digits and is left as text.
        bool allDigits = digits >= 1 && digits <= 3;
        for (const char* c = open + 1; allDigits && c < close; ++c) {
            allDigits = isDigit(*c);
            // For "17" this gives 1, then 1 * 10 + 7 = 17. A character that is no digit is still
            // added once, but it ends the loop and the number is then not used.
            number = number * 10 + (*c - '0');
        }
        // "(200)" reads as a number but names no genre, so the whole text is returned. Just the
        // first pair counts: "(4)(17)" gives "Disco".
        if (allDigits && GenreName(number) != nullptr)
            return GenreName(number);
    }
    return text;
}
