// The tag value editors of the information panel: the editor each type word gets, read-only
// fields, "<multiple values>", refused texts with their messages, edits that reach the tag
// and the change function, and the blob labels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "browser/UICheckTag.h"
#include "browser/UIDate.h"
#include "browser/UIDuration.h"
#include "browser/UIRating.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "editor/PlimoEditor.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"

namespace {

using Tag = FileCache::FileTagInfo;

// One file's cache in a folder cache of its own, and a window to show editors in.
struct TagEditorFixture {
    MenuWindowFixture window;
    FolderCache folder{"/music", nullptr};
    // Initialised from the folder member, so the folder must stay declared above it.
    FileCache* file = folder.AddFileCache("a.wav");
    // One entry for each call of the change function, in order, so a tag reported twice would
    // stand here twice.
    std::vector<Tag*> told;

    // The function returned holds a pointer to this fixture, so the fixture must stay in place for
    // as long as an editor may call it.
    PlimoEditor::TagChanged recorder()
    {
        return [this](Tag* tag) { told.push_back(tag); };
    }
    // Takes over the editor. One of the expected class is placed in the window and returned; any
    // other fails the test, is deleted and gives null. The expectation doesn't stop the test by
    // itself.
    template <class Element> Element* show(UIElement* editor)
    {
        auto* element = dynamic_cast<Element*>(editor);
        EXPECT_NE(element, nullptr) << typeid(*editor).name();
        if (element == nullptr) {
            delete editor;
            return nullptr;
        }
        return window.place(element, 40, 300);
    }
    std::vector<std::string> notices() const { return editor_tests::Notifications(window.window); }
};

std::string fieldText(UITextControl* field)
{
    PString text;
    field->GetText(text);
    return text.String();
}

std::string helpOf(const UIElement* element)
{
    // A missing help text reads as an empty string, so "no help" can be compared like any other
    // text.
    const char* help = element->HelpText();
    return help != nullptr ? help : "";
}

// What the user does when editing ends: the field holds the text, the field reports it.
void endEdit(UITextControl* field, const char* typed)
{
    field->SetText(typed);
    // Must follow SetText: whoever is told of the change reads the text from the field, and would
    // otherwise see the old one.
    field->NotifyChanged();
}

TEST(TagEditor, EachTypeWordGetsItsEditor)
{
    struct Case {
        const char* what;
        uint16 type;
        // type_info objects can't be copied but live until the program ends, so a reference is
        // enough.
        const std::type_info& editor;
    };
    const std::vector<Case> cases = {
        {"date", kTagSubtypeDate | kTagInteger, typeid(UIDate)},
        {"duration", kTagSubtypeDuration | kTagDouble, typeid(UIDuration)},
        {"integer rating", kTagSubtypeRating | kTagInteger, typeid(UIRating)},
        {"double rating", kTagSubtypeRating | kTagDouble, typeid(UIMultiRating)},
        {"on/off", kTagSubtypeOnOff | kTagInteger, typeid(UICheckTag)},
        {"text", kTagText, typeid(UITextControl)},
        {"path", kTagSubtypePath | kTagText, typeid(UITextControl)},
        {"integer", kTagInteger, typeid(UITextControl)},
        {"byte size", kTagSubtypeByteSize | kTagInteger, typeid(UITextControl)},
        {"double", kTagDouble, typeid(UITextControl)},
        // A cell edits its own value type in place: other value types get the field.
        {"text rating", kTagSubtypeRating | kTagText, typeid(UITextControl)},
        {"integer duration", kTagSubtypeDuration | kTagInteger, typeid(UITextControl)},
        {"double date", kTagSubtypeDate | kTagDouble, typeid(UITextControl)},
        {"binary", kTagBlob, typeid(UILabel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TagEditorFixture f;
        Tag* tag = nullptr;
        // The mask strips the subtype, which leaves the value type to pick the setter, while the
        // setter gets the full type word. "text rating", for example, is stored as the string "3"
        // and keeps its rating subtype.
        switch (c.type & kTagValueTypeMask) {
        case kTagText: tag = f.file->SetStringTag("t", c.type, "3"); break;
        case kTagInteger: tag = f.file->SetIntegerTag("t", c.type, 3); break;
        case kTagDouble: tag = f.file->SetFloatTag("t", c.type, 3.0); break;
        default: tag = f.file->SetBlobTag("t", c.type, "abcd", 4); break;
        }
        ASSERT_NE(tag, nullptr);
        // This editor is never placed in a window, so the test has to free it.
        std::unique_ptr<UIElement> editor(PlimoEditor::PrepareTagEditor(tag, true, 1, 0, false, nullptr));
        // Compares the exact class of the object. A cast would also accept a class derived from
        // the expected one.
        EXPECT_EQ(typeid(*editor), c.editor);
    }
}

TEST(TagEditor, TextFieldsShowTheValueAndTheirHelp)
{
    TagEditorFixture f;
    // Both the name and the value hold square brackets, which rich text would read as markup. The
    // field must show the value untouched, while the name is escaped when it goes into the help
    // text.
    Tag* comment = f.file->SetStringTag("Comment [b]", kTagText, "a [i]take[/i]");
    Tag* count = f.file->SetIntegerTag("Takes", kTagSubtypeCount | kTagInteger, 12);

    auto* editable = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(comment, true, 1, 0, false, nullptr));
    EXPECT_EQ(fieldText(editable), "a [i]take[/i]");
    EXPECT_EQ(editable->Options() & TEXTFIELD_READ_ONLY, 0u);
    EXPECT_EQ(helpOf(editable), std::string("Edit '") + RichText::Escape("Comment [b]").String() + "'");

    auto* readOnly = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(count, false, 1, 0, false, nullptr));
    PString expected;
    // The expected text comes from the tag's own formatting, so the check is that the field agrees
    // with it, whatever form a count takes.
    count->FormatValue(expected, nullptr, -1);
    EXPECT_EQ(fieldText(readOnly), expected.String());
    EXPECT_EQ(readOnly->Options() & TEXTFIELD_READ_ONLY, uint32(TEXTFIELD_READ_ONLY));
    EXPECT_EQ(helpOf(readOnly), "");

    // The same tag with the value 12, but the multiple flag is set, so the placeholder takes the
    // place of the number.
    auto* mixed = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(count, true, 1, 0, true, nullptr));
    EXPECT_EQ(fieldText(mixed), "<multiple values>");
}

TEST(TagEditor, EditsReachTheTagAndTheChangeFunction)
{
    TagEditorFixture f;
    Tag* comment = f.file->SetStringTag("Comment", kTagText, "old");
    auto* field = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(comment, true, 1, 0, false, f.recorder()));
    endEdit(field, "new words");
    EXPECT_STREQ(comment->value.text, "new words");
    EXPECT_EQ(f.told, std::vector<Tag*>{comment});

    Tag* size = f.file->SetIntegerTag("Size", kTagSubtypeByteSize | kTagInteger, 1);
    auto* sizeField = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(size, true, 1, 0, false, f.recorder()));
    // The thousands comma is skipped and the suffix B counts single bytes, which gives 1024.
    endEdit(sizeField, "1,024 B");
    EXPECT_EQ(size->value.integer, 1024);
    // The list still holds the earlier text edit, so the second entry is the one for the size.
    EXPECT_EQ(f.told.size(), 2u);
    EXPECT_TRUE(f.notices().empty());
}

TEST(TagEditor, RefusedTextsLeaveTheTagAndSayWhy)
{
    struct Case {
        const char* what;
        uint16 type;
        bool multiple;
        const char* typed;
        const char* message;
    };
    // The placeholder is what a field shows when nothing was typed, so it comes back unchanged
    // when editing ends. As a text it would be a possible value and needs a message of its own;
    // for an integer it simply fails as a number. "1.5.5" begins with a valid number, but what
    // follows it makes the whole text refused.
    const std::vector<Case> cases = {
        {"text left as <multiple values>", kTagText, true, "<multiple values>", "Enter a different text to set the tag in multiple files"},
        {"integer", kTagInteger, false, "twelve", "Not a valid integer number!"},
        {"integer left as <multiple values>", kTagInteger, true, "<multiple values>", "Not a valid integer number!"},
        {"double", kTagDouble, false, "1.5.5", "Not a valid floating point number!"},
        {"byte size", kTagSubtypeByteSize | kTagInteger, false, "12 QB", "Invalid size suffix! Value not set."},
        {"resolution", kTagSubtypeResolution | kTagInteger, false, "1920 by 1080", "Invalid resolution format! Value not set."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TagEditorFixture f;
        // Chosen by value type alone, so the byte size and resolution cases get the integer 7 with
        // their subtype kept in the type word.
        Tag* tag = (c.type & kTagValueTypeMask) == kTagText ? f.file->SetStringTag("t", c.type, "kept")
            : (c.type & kTagValueTypeMask) == kTagDouble   ? f.file->SetFloatTag("t", c.type, 7.25)
                                                           : f.file->SetIntegerTag("t", c.type, 7);
        const Tag before = *tag;
        auto* field = f.show<UITextControl>(PlimoEditor::PrepareTagEditor(tag, true, 1, 0, c.multiple, f.recorder()));
        endEdit(field, c.typed);
        EXPECT_TRUE(f.told.empty());
        EXPECT_EQ(tag->type, before.type);
        if ((c.type & kTagValueTypeMask) == kTagText)
            EXPECT_STREQ(tag->value.text, "kept");
        else
            EXPECT_EQ(tag->value.integer, before.value.integer);
        // Compares the whole list, so exactly one message may appear for a refused text.
        EXPECT_EQ(f.notices(), std::vector<std::string>{c.message});
    }
}

TEST(TagEditor, CellsEditTheTagInPlace)
{
    TagEditorFixture f;
    Tag* rating = f.file->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 2);
    // The multiple flag is true here, so the rating must show itself as mixed although this tag
    // holds 2.
    auto* stars = f.show<UIRating>(PlimoEditor::PrepareTagEditor(rating, true, 1, 0, true, f.recorder()));
    EXPECT_TRUE(stars->IsMixed());
    const PRect frame = stars->Frame();
    const float side = frame.Height();
    // Each star is as wide as the frame is high. A press at 3.5 widths from the left falls in the
    // middle of the fourth star, so the rating becomes 4.
    stars->MouseDown(PPoint(frame.left + side * 3.5f, frame.top + 2), 1, 1, 0);
    EXPECT_EQ(rating->value.integer, 4);
    EXPECT_EQ(f.told, std::vector<Tag*>{rating});

    Tag* loop = f.file->SetIntegerTag("Loop", kTagSubtypeOnOff | kTagInteger, 0);
    auto* check = f.show<UICheckTag>(PlimoEditor::PrepareTagEditor(loop, true, 1, 0, false, f.recorder()));
    check->MouseDown(check->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0);
    EXPECT_EQ(loop->value.integer, 1);
    EXPECT_EQ(f.told.back(), loop);

    // Read-only cells change nothing.
    auto* shown = f.show<UIRating>(PlimoEditor::PrepareTagEditor(rating, false, 1, 0, false, f.recorder()));
    // This press lies on the first star and would set the rating to 1 if the cell could be edited.
    // The value stays 4 and the change function is not called a third time.
    shown->MouseDown(shown->Frame().LeftTop() + PPoint(1, 2), 1, 1, 0);
    EXPECT_EQ(rating->value.integer, 4);
    EXPECT_EQ(f.told.size(), 2u);

    // An empty change function is allowed.
    auto* quiet = f.show<UIRating>(PlimoEditor::PrepareTagEditor(rating, true, 1, 0, false, nullptr));
    // The same spot on an editable cell does set 1, and the edit must go through with no function
    // to call.
    quiet->MouseDown(quiet->Frame().LeftTop() + PPoint(1, 2), 1, 1, 0);
    EXPECT_EQ(rating->value.integer, 1);
}

TEST(TagEditor, BlobsAndUnknownKindsShowALabel)
{
    TagEditorFixture f;
    const std::vector<uint8> big(2048, 0);
    Tag* cached = f.file->SetBlobTag("Content", kTagBlob, big.data(), 2048);
    Tag* small = f.file->SetBlobTag("Small", kTagBlob, "abc", 3);
    // Not added to the file but built here with the type word 7, for which PrepareTagEditor finds
    // no editor and returns a label saying so.
    Tag unknown{f.file, "Odd", {}, 7};
    unknown.value.integer = 0;
    struct Case {
        Tag* tag;
        bool multiple;
        const char* text;
    };
    // The byte count comes from the tag, 2048 or 3. With the multiple flag it is left out, even
    // though the same 2048-byte tag is passed.
    for (const Case& c : std::vector<Case>{{cached, false, "BLOB (2048 bytes cached)"}, {small, false, "BLOB (3 bytes cached)"},
             {cached, true, "BLOB (multiple values)"}, {&unknown, false, "(No editor found)"}}) {
        SCOPED_TRACE(c.text);
        auto* label = f.show<UILabel>(PlimoEditor::PrepareTagEditor(c.tag, true, 1, 0, c.multiple, f.recorder()));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->Text(), c.text);
        // The label's colour is the one the colour manager returns for 0xff0000, so the test asks
        // the manager too instead of comparing with the raw number.
        EXPECT_EQ(label->Color(), UIColorManager::Get()->GetColor(0xff0000));
    }
}

} // namespace
