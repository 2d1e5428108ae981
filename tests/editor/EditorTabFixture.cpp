// The editor window of the tab tests.
#include "tests/editor/EditorTabFixture.h"


#include "browser/UIModernTabs.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowGuards.h"

// Members are built in the order the header declares them: the data folder before the cache that
// lives in it, and the services before the editor that is given them.
EditorTabFixture::EditorTabFixture()
    : cache(new ContentCache((data / "cache").c_str(), true)), window(new TestWindow(PRect(0, 0, 900, 600))),
      editor(new PlimoEditor(services))
{
    LoadTestFonts();
    // Ordinary folders open with the "General items" columns, as the application sets them.
    FolderSettings general;
    // The defaults are set through a static call, so they outlast this fixture and apply to later
    // ones in the same process.
    general.headers.AddDefaultGeneralColumns();
    FolderCache::SetDefaultFolderSettings(general);
    // Has to be set before a test opens its first tab, since tabs take their folder caches from
    // it.
    services.contentCache = cache;
    auto* root = new EditorRoot();
    root->SetGroupType(2);
    root->SetFrame(PRect(0, 0, 900, 600));
    root->SetUserData(editor);
    editor->root = root;
    window->SetRootElement(root, false, true, false);
    editor->tabStrip = new UIModernTabs(0xF7);
    editor->tabContents = new UIStackView();
    editor->tabStrip->stackView = editor->tabContents;
    root->AddChild(editor->tabStrip);
    root->AddChild(editor->tabContents);
    window->PlatformShow();
}

EditorTabFixture::~EditorTabFixture()
{
    // The editor goes first and the cache last, because open tabs still hold folder caches. The
    // temporary folders are members, so they are removed only after this body.
    delete editor;
    delete window;
    delete cache;
}

std::string EditorTabFixture::makeFolder(const std::string& name, std::initializer_list<std::string> names)
{
    // Here files is the temporary folder member; the parameter is called names so as not to hide
    // it.
    return editor_tests::MakeFolder(files, name, names);
}

std::vector<std::string> EditorTabFixture::tabFolders() const
{
    return editor_tests::TabFolders(*editor, window);
}

std::vector<std::string> EditorTabFixture::stripTitles() const
{
    return editor_tests::StripTitles(*editor, window);
}

std::vector<std::string> EditorTabFixture::rowNames(TabSet::TabInfo* tab) const
{
    return editor_tests::RowNames(window, tab);
}

std::vector<std::string> EditorTabFixture::selectedNames(TabSet::TabInfo* tab) const
{
    // The last argument limits the result to selected rows.
    return editor_tests::RowNames(window, tab, true);
}

std::vector<std::string> EditorTabFixture::notifications() const
{
    return editor_tests::Notifications(window);
}
