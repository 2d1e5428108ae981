// Context trees: sibling order, lookups, state values, saving into ancestors, transient
// children, releasing children and the shared message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Context.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "tests/core/ContextTestSupport.h"

namespace {

// Counts its destruction, to tell a released child from a detached one.
class CountedContext : public Context {
public:
    // The counter is written through a raw pointer in the destructor, so it has to outlive the
    // object. Declaring it before the root is enough for children that go with the root, because
    // locals are destroyed in reverse order.
    CountedContext(Context* parent, const char* name, int32 order, int* destroyed)
        : Context(parent, name, false, order), fDestroyed(destroyed)
    {
    }
    ~CountedContext() override { ++*fDestroyed; }

private:
    int* fDestroyed; // not owned
};

// Names come out in child index order, so one vector comparison checks both the number of children
// and their order.
std::vector<std::string> childNames(const Context& parent)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < parent.CountChildren(); ++i)
        names.push_back(parent.ChildAt(i)->Name());
    return names;
}

} // namespace

TEST(ContextTree, SiblingsSortHighestOrderFirstKeepingInsertionOrderOfEquals)
{
    struct Case {
        std::vector<int32> orders;
        std::vector<std::string> expected; // children are named by insertion index
    };
    // In the fourth case children 0 to 4 get the orders 10, 60, 60, 10 and 70. Child 4 comes first
    // with 70, then 1 and 2 share 60 and stay in insertion order, then 0 and 3 share 10.
    const std::vector<Case> cases = {
        {{50, 80, 50, 10}, {"1", "0", "2", "3"}},
        {{10, 10, 10}, {"0", "1", "2"}},
        {{20, 30, 40}, {"2", "1", "0"}},
        {{10, 60, 60, 10, 70}, {"4", "1", "2", "0", "3"}},
        {{50}, {"0"}},
    };
    for (const Case& c : cases) {
        // A fresh root for each case keeps the children of earlier cases out of the result.
        ContextRef root = MakeRoot("root");
        for (size_t i = 0; i < c.orders.size(); ++i)
            new Context(root.get(), std::to_string(i).c_str(), false, c.orders[i]);
        EXPECT_EQ(childNames(*root), c.expected) << "first order " << c.orders[0];
    }
}

TEST(ContextTree, FindChildSearchesDepthFirstInChildOrder)
{
    ContextRef root = MakeRoot("root");
    // Order 60 places this child ahead of its sibling of order 50, so a depth-first walk reaches
    // the nested "dup" before the direct child of that name. A search level by level would answer
    // the direct child instead.
    auto* first = new Context(root.get(), "first", false, 60);
    auto* second = new Context(root.get(), "dup", false, 50);
    auto* nested = new Context(first, "dup", false, 50);
    auto* deeper = new Context(nested, "leaf", false, 50);

    EXPECT_EQ(root->FindChild("dup"), nested); // a child's descendants before its later siblings
    EXPECT_EQ(root->FindChild("first"), first);
    EXPECT_EQ(root->FindChild("leaf"), deeper);
    EXPECT_EQ(second->FindChild("dup"), nullptr); // itself is not a descendant
    // Names are compared with their case, so "Dup" finds neither "dup".
    EXPECT_EQ(root->FindChild("Dup"), nullptr);
    // Root climbs through every parent, here from leaf over nested and first, and a context
    // without a parent is its own root.
    EXPECT_EQ(deeper->Root(), root.get());
    EXPECT_EQ(root->Root(), root.get());
}

TEST(ContextTree, ChildTakesItsStateFromTheRootAndSavesItBack)
{
    // The settings are declared before the root and so outlive it. A child writes its state there
    // when it is destroyed, which can be as late as the end of the test.
    PMessage settings;
    PMessage prefs;
    prefs.AddInt32("x", 3);
    settings.AddMessage("prefs", prefs);
    ContextRef root = MakeRoot("app", &settings);
    // The child's name selects its part of the parent's state: "prefs" here matches the nested
    // message added above.
    auto* child = new Context(root.get(), "prefs", false, 50);

    EXPECT_EQ(child->GetStateInt32("x", 0), 3);
    child->SetStateInt32("x", 4);
    EXPECT_EQ(settings.GetMessage("prefs")->GetInt32("x"), 3); // nothing moves before saving
    root->SaveState(&settings);
    // The nested message is looked up again after the save, since a pointer taken earlier may
    // belong to a message that the save has replaced.
    ASSERT_NE(settings.GetMessage("prefs"), nullptr);
    EXPECT_EQ(settings.GetMessage("prefs")->GetInt32("x"), 4);
    // Saving has to replace the field. Adding a second "prefs" would leave the old value 3 beside
    // the new 4.
    EXPECT_EQ(settings.CountName("prefs"), 1);
}

TEST(ContextTree, GrandchildrenAreFoldedIntoChildrenBeforeTheRootSaves)
{
    PMessage settings;
    ContextRef root = MakeRoot("app", &settings);
    auto* child = new Context(root.get(), "browser", false, 50);
    auto* grandchild = new Context(child, "tree", false, 50);
    // This value has to climb two levels: into the state of "browser" under "tree", then into the
    // settings under "browser". If "browser" were stored before it had taken in its own child,
    // "tree" would be missing from the result.
    grandchild->SetStateString("folder", "/home/me/samples");

    root->SaveState(&settings); // the root's own state: nothing more to copy
    PMessage* browser = settings.GetMessage("browser");
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->GetMessage("tree"), nullptr);
    EXPECT_STREQ(browser->GetMessage("tree")->GetString("folder"), "/home/me/samples");

    // Any other out message receives a copy of the whole tree.
    PMessage out;
    root->SaveState(&out);
    ASSERT_NE(out.GetMessage("browser"), nullptr);
    EXPECT_NE(out.GetMessage("browser")->GetMessage("tree"), nullptr);
}

TEST(ContextTree, RootWithoutOutsideStateCopiesItIntoTheOutMessage)
{
    // No outside message is given, so the state belongs to the root and reaches another message
    // only through SaveState.
    ContextRef root = MakeRoot("app");
    // 1 << 40 has only zeros in its low 32 bits, so a value cut to 32 bits anywhere on the way
    // would come out as 0.
    root->SetStateInt64("size", 1LL << 40);
    PMessage out;
    root->SaveState(&out);
    EXPECT_EQ(out.GetInt64("size"), 1LL << 40);
}

TEST(ContextTree, GettersStoreTheirDefaultsAndSettersKeepOneValuePerName)
{
    ContextRef root = MakeRoot("app");
    // A getter that finds nothing stores its default. The first read leaves 7 under "y", and the
    // later read with default 9 therefore still answers 7.
    EXPECT_EQ(root->GetStateInt32("y", 7), 7);
    EXPECT_EQ(root->State()->GetInt32("y"), 7);
    EXPECT_EQ(root->GetStateInt32("y", 9), 7);

    root->SetStateString("title", "one");
    root->SetStateString("title", "two");
    EXPECT_EQ(root->State()->CountName("title"), 1);
    EXPECT_STREQ(root->GetStateString("title", "other"), "two");

    // A null default is handed back but not stored, so the name stays absent and the next read can
    // still store its own default.
    EXPECT_EQ(root->GetStateString("missing", nullptr), nullptr);
    EXPECT_EQ(root->State()->CountName("missing"), 0);
    const char* text = "fallback";
    // Comparing two char pointers with EXPECT_EQ compares addresses: the caller's own default
    // comes back. The stored text is checked by content below.
    EXPECT_EQ(root->GetStateString("missing", text), text);
    EXPECT_STREQ(root->State()->GetString("missing"), "fallback");

    // A field of another type under the name is replaced by the default.
    root->SetStateString("mixed", "text");
    EXPECT_EQ(root->GetStateInt16("mixed", -2), -2);
    EXPECT_EQ(root->State()->CountName("mixed"), 1);

    // The values would show a wrong width or sign: 200 read as a signed byte would be -56, and -5
    // read as an unsigned one 251. 0.25 has an exact binary form, so the float can be compared for
    // equality.
    EXPECT_EQ(root->GetStateInt8("i8", -5), -5);
    EXPECT_EQ(root->GetStateUInt8("u8", 200), 200);
    EXPECT_EQ(root->GetStateInt64("i64", -1LL << 50), -1LL << 50);
    EXPECT_EQ(root->GetStateFloat("f", 0.25f), 0.25f);
    EXPECT_EQ(root->GetStateRect("r", PRect(1, 2, 3, 4)), PRect(1, 2, 3, 4));
    root->SetStateRect("r", PRect(5, 6, 7, 8));
    EXPECT_EQ(root->GetStateRect("r", PRect()), PRect(5, 6, 7, 8));
    root->SetStateUInt8("u8", 7);
    EXPECT_EQ(root->GetStateUInt8("u8", 0), 7);
}

TEST(ContextTree, NestedMessagesAndBuffersRoundTrip)
{
    ContextRef root = MakeRoot("app");
    PMessage nested('Test');
    nested.AddString("name", "kick");
    root->SetStateMessage("last", nested);
    PMessage out;
    // The target is filled first to show that a read replaces its content instead of merging into
    // it.
    out.AddInt32("stale", 1);
    EXPECT_EQ(root->GetStateMessage("last", out), P_OK);
    EXPECT_EQ(out.CountName("stale"), 0);
    EXPECT_STREQ(out.GetString("name"), "kick");
    // A failed read also empties the target, so a caller can't keep a previous value by ignoring
    // the status.
    EXPECT_EQ(root->GetStateMessage("absent", out), P_ERROR);
    EXPECT_TRUE(out.IsEmpty());

    PBuffer written;
    written.AddUInt32(0xA1B2C3D4).AddCString("tail");
    root->SetStateBuffer("bytes", written);
    PBuffer read;
    // These 26 bytes are more than the written buffer holds, so any remainder of them would show
    // in Position, which serves as the length here.
    read.AddData("old content that is longer", 26);
    EXPECT_EQ(root->GetStateBuffer("bytes", read), P_OK);
    EXPECT_EQ(read.Position(), written.Position());
    EXPECT_EQ(0, std::memcmp(read.Data(), written.Data(), size_t(written.Position())));
    EXPECT_EQ(root->GetStateBuffer("absent", read), P_ERROR);

    // An empty buffer is a stored value: reading it gives P_OK and length 0, while an absent name
    // gives P_ERROR.
    root->SetStateBuffer("empty", PBuffer());
    EXPECT_EQ(root->GetStateBuffer("empty", read), P_OK);
    EXPECT_EQ(read.Position(), 0);
}

TEST(ContextTree, TransientChildIsNotSavedAndLeavesNothingBehind)
{
    PMessage settings;
    ContextRef root = MakeRoot("app", &settings);
    auto* kept = new Context(root.get(), "kept", false, 50);
    // Both children are set up alike apart from the transient flag, so finding "kept" in the
    // settings proves that the save ran and that the flag alone held "passing" back.
    auto* passing = new Context(root.get(), "passing", false, 50);
    passing->SetTransient(true);
    kept->SetStateInt32("v", 1);
    passing->SetStateInt32("v", 2);
    root->SaveState(&settings);
    EXPECT_EQ(settings.CountName("kept"), 1);
    EXPECT_EQ(settings.CountName("passing"), 0);

    // Destruction is the second moment at which a child stores its state, so the settings are
    // checked again after it.
    passing->ReleaseReference();
    EXPECT_EQ(settings.CountName("passing"), 0);
    EXPECT_EQ(root->CountChildren(), 1);
}

TEST(ContextTree, DestroyedChildStoresItsStateInTheNearestKeeper)
{
    PMessage settings;
    ContextRef root = MakeRoot("app", &settings);
    auto* child = new Context(root.get(), "recent", false, 50);
    child->SetStateInt32("count", 12);
    // This drops the only reference and destroys the child, which writes its state into the
    // settings without any SaveState call. The pointer must not be used afterwards.
    child->ReleaseReference();
    EXPECT_EQ(root->CountChildren(), 0);
    ASSERT_NE(settings.GetMessage("recent"), nullptr);
    EXPECT_EQ(settings.GetMessage("recent")->GetInt32("count"), 12);

    // A new child of the same name starts from what the old one left.
    auto* again = new Context(root.get(), "recent", false, 50);
    EXPECT_EQ(again->GetStateInt32("count", 0), 12);
}

TEST(ContextTree, ReleaseChildrenDeletesReleasedOrdersAndDetachesTheRest)
{
    int destroyed = 0;
    PMessage settings;
    ContextRef root = MakeRoot("app", &settings);
    // The two orders lie on either side of the limit: a child at kReleasedOrder is deleted with
    // the call, one just below it is only detached.
    new CountedContext(root.get(), "released", Context::kReleasedOrder, &destroyed);
    auto* owned = new CountedContext(root.get(), "owned", Context::kReleasedOrder - 1, &destroyed);
    // The detached child stays alive, yet its state has to reach the settings at the moment of
    // detaching, since it has no parent to save into later.
    owned->SetStateInt32("kept", 5);

    root->ReleaseChildren();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(root->CountChildren(), 0);
    EXPECT_EQ(owned->Parent(), nullptr);
    EXPECT_EQ(settings.GetMessage("owned")->GetInt32("kept"), 5);
    // The owner deletes it later, when its former parent may be long gone.
    root.reset();
    owned->ReleaseReference();
    EXPECT_EQ(destroyed, 2);
}

TEST(ContextTree, ReleasedChildHeldElsewhereOutlivesItsParent)
{
    int destroyed = 0;
    ContextRef root = MakeRoot("app");
    root->SetStateInt32("v", 1);
    auto* child = new CountedContext(root.get(), "held", 50, &destroyed);
    // With this second reference the parent's release leaves one, so the child survives until the
    // test gives that one back.
    child->AcquireReference();
    root.reset();
    EXPECT_EQ(destroyed, 0);
    // The parent link has to be cleared, or the child would go on pointing at a destroyed root.
    // Its state stays usable without a parent, as the next call shows.
    EXPECT_EQ(child->Parent(), nullptr);
    child->SetStateInt32("v", 2);
    child->ReleaseReference();
    EXPECT_EQ(destroyed, 1);
}

TEST(ContextTree, SharedStateLivesInTheParent)
{
    ContextRef root = MakeRoot("app");
    auto* child = new Context(root.get(), "list", false, 50);
    PMessage shared;
    shared.AddInt32("columns", 4);
    EXPECT_EQ(child->SetSharedState(&shared), P_OK);
    // A null message is accepted and changes nothing: the field set before is still there with its
    // 4 columns.
    EXPECT_EQ(child->SetSharedState(nullptr), P_OK);
    // The parent keeps the message in its own state under the child's name with "_shared"
    // appended, so "list" becomes "list_shared".
    ASSERT_NE(root->State()->GetMessage("list_shared"), nullptr);
    PMessage read;
    EXPECT_EQ(child->GetSharedState(read), P_OK);
    EXPECT_EQ(read.GetInt32("columns"), 4);

    shared.ReplaceInt32("columns", 6);
    child->SetSharedState(&shared);
    EXPECT_EQ(root->State()->CountName("list_shared"), 1);
    // A root has no parent to hold the message, so both setting and reading fail.
    EXPECT_EQ(root->SetSharedState(&shared), P_ERROR);
    EXPECT_EQ(root->GetSharedState(read), P_ERROR);
}

TEST(ContextTree, ObjectNamesAreHeldOnce)
{
    ContextRef root = MakeRoot("app");
    const char* first = root->AddObjectName("list");
    // The addresses are compared: adding a known name returns the string already held.
    EXPECT_EQ(root->AddObjectName("list"), first);
    root->AddObjectName("tree");
    PString name;
    EXPECT_TRUE(root->ObjectNameAt(1, name));
    EXPECT_STREQ(name.String(), "tree");
    EXPECT_FALSE(root->ObjectNameAt(2, name));
    // Removal closes the gap, so "tree" moves from index 1 to 0. Indices kept from before a
    // removal are no longer valid.
    root->RemoveObjectName("list");
    EXPECT_TRUE(root->ObjectNameAt(0, name));
    EXPECT_STREQ(name.String(), "tree");
    EXPECT_FALSE(root->ObjectNameAt(-1, name));
}
