// Type names from the shared MIME database (installed by shared-mime-info).
#include "platform/MimeTypes.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(MimeTypes, FindsTypesByName)
{
    // Case does not matter, the longer suffix .tar.gz wins over .gz, and a version after .so is
    // accepted. Whole names such as Makefile count too; an unknown name gives an empty string.
    EXPECT_EQ(MimeTypeForFileName("Kick 01.wav"), "audio/x-wav");
    EXPECT_EQ(MimeTypeForFileName("KICK.WAV"), "audio/x-wav");
    EXPECT_EQ(MimeTypeForFileName("song.mid"), "audio/midi");
    EXPECT_EQ(MimeTypeForFileName("backup.tar.gz"), "application/x-compressed-tar");
    EXPECT_EQ(MimeTypeForFileName("Makefile"), "text/x-makefile");
    EXPECT_EQ(MimeTypeForFileName("libx.so.6"), "application/x-sharedlib");
    EXPECT_EQ(MimeTypeForFileName("notes.zzqq"), "");
    EXPECT_EQ(MimeTypeForFileName("noextension"), "");
}

TEST(MimeTypes, DescribesTypes)
{
    EXPECT_EQ(MimeTypeDescription("audio/x-wav"), "WAV audio");
    EXPECT_EQ(MimeTypeDescription("no/such-type"), "");
    // A name that climbs out of the database's folders gets the same empty answer as an unknown
    // type.
    EXPECT_EQ(MimeTypeDescription("../../etc/passwd"), "");
}

} // namespace
