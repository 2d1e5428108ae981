// PLibrary: loading by absolute path only, symbols, unloading.
#include "core/PLibrary.h"

#include <gtest/gtest.h>

namespace {

using AnswerFunction = int (*)();

// A lookup before anything is loaded must give null, even for a name that the test plugin really
// exports.
TEST(PLibrary, EmptyObjectFindsNothing)
{
    PLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.FindSymbol("plimo_test_plugin_answer"), nullptr);
}

TEST(PLibrary, LoadsByAbsolutePathAndFindsSymbols)
{
    PLibrary library(PLIMO_TEST_PLUGIN_PATH);
    ASSERT_TRUE(library.IsLoaded());
    // The cast is not checked by anything: the type has to match the plugin's function. The
    // pointer is valid only until Unload.
    auto answer = reinterpret_cast<AnswerFunction>(library.FindSymbol("plimo_test_plugin_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.FindSymbol("no_such_symbol"), nullptr);

    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.FindSymbol("plimo_test_plugin_answer"), nullptr);
}

TEST(PLibrary, RefusesNamesTheLoaderWouldSearchFor)
{
    PLibrary library;
    // The cast gives the null entry the same type as the literals, without which the list would
    // have no common type.
    for (const char* name : {"libm.so.6", "./libplimo_test_plugin.so", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(library.Load(name), P_ERROR) << (name ? name : "null");
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Load("/no/such/library.so"), P_ERROR);
    EXPECT_EQ(library.Load(PLIMO_TEST_PLUGIN_PATH), P_OK);
    // A refused load still drops the library loaded before it, so a failed call leaves the object
    // empty.
    EXPECT_EQ(library.Load("libm.so.6"), P_ERROR);
    EXPECT_FALSE(library.IsLoaded());
}

} // namespace
