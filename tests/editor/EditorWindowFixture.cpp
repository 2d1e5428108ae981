// The editor window of the window tests.
#include "tests/editor/EditorWindowFixture.h"

#include <atomic>
#include <memory>

#include "browser/UIModernTabs.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

// The member order in the header matters here: `data` is built before `cache`, which takes its
// path from it, and `editor` is set only in the body because it needs the filled services.
EditorWindowFixture::EditorWindowFixture()
    : cache(new ContentCache((data / "cache").c_str(), true)), window(new TestWindow(PRect(0, 0, 900, 600)))
{
    LoadTestFonts();
    PlimoEditor::InstallHooks();
    FolderSettings general;
    general.headers.AddDefaultGeneralColumns();
    FolderCache::SetDefaultFolderSettings(general);
    services.contentCache = cache;
    services.fileOperations = &operations;
    // Tests that want the folder tree hidden set this to 0 before open().
    services.preferences.browserOpenState = 1;
    editor = new PlimoEditor(services);
}

EditorWindowFixture::~EditorWindowFixture()
{
    // As the application does at shut-down: the editor goes before its window.
    if (UIElement* root = window->RootElement())
        root->SetUserData(nullptr);
    // The root element outlives the editor, so its user data was cleared first.
    delete editor;
    // Jobs the editor started (drop verbs, verbs of the menus) end before the cache and the
    // file operations go.
    editor_tests::WaitForAsyncJobs();
    // Without open() the window never ran, so it is deleted directly instead of being asked to
    // quit.
    if (window->Ran())
        window->Quit();
    else
        delete window;
    delete cache;
}

// Tabs, tree width and preferences must be set before this call, since PrepareUI reads them while
// building the elements.
void EditorWindowFixture::open()
{
    UIElement* root = editor->PrepareUI();
    window->SetRootElement(root, false, true, false);
    window->SetPlatformFrame(PRect(0, 0, 900, 600));
    window->PlatformShow();
    window->Run();
    window->DrawPass();
}

bool EditorWindowFixture::onLooper(const std::function<void()>& work, int32 milliseconds)
{
    // Shared with the posted lambda, which may still run after a timed-out wait has returned;
    // whatever `work` captures by reference must live that long too.
    auto done = std::make_shared<std::atomic<bool>>(false);
    window->PostLambda([work, done] {
        work();
        // Set last, so true means `work` has finished.
        done->store(true);
    });
    return WaitUntil([done] { return done->load(); }, milliseconds);
}

std::string EditorWindowFixture::makeFolder(const std::string& name, std::initializer_list<std::string> names)
{
    return editor_tests::MakeFolder(files, name, names);
}

std::vector<std::string> EditorWindowFixture::tabFolders() const
{
    return editor_tests::TabFolders(*editor, window);
}

std::vector<std::string> EditorWindowFixture::stripTitles() const
{
    return editor_tests::StripTitles(*editor, window);
}

std::vector<std::string> EditorWindowFixture::rowNames(TabSet::TabInfo* tab) const
{
    return editor_tests::RowNames(window, tab);
}

std::vector<std::string> EditorWindowFixture::notifications() const
{
    return editor_tests::Notifications(window);
}
