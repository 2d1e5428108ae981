// PlimoApp: the one application object of the file manager, from the end of the start-up
// until the application quits. It owns the preferences and their bound variables, the
// file operations handler and the lists of windows, publishes the values the file lists
// read, and builds and tears down the program's pieces in a fixed order.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/TabSet.h"
#include "core/Context.h"
#include "core/PString.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "files/FolderSettings.h"

class AudioMixer;
class AudioPlayer;
class AudioRenderer;
class ContentCache;
class EditorWindows;
class ExecutableScanner;
class FileAction;
class FileActionsAndIcon;
struct FileInfo;
class FileOperationsHandler;
class Instrument;
class PBuffer;
class PlimoEditor;
class UIList;
class UIListItem;
class PMessage;
class PThread;
class UIElement;
class UIPopUp;
class UILevelMeter;
class UIButton;
class UIElement;
class UIFilePanel;
class UILabel;
class UIList;
class UIMenuField;
class UIWindowBase;
class UpdateQuery;

// The preferences bound to the "app_context" message (read at construction, written back
// at destruction). Settings pages write them in place on their window's thread. The ones
// published to the file lists (GetDisplayPreferences) are read by other threads, so
// every access to those after construction goes through the published preference's
// load and store (relaxed atomic access).
struct PlimoPreferences {
    PString hostapi;
    PString audiodevice;
    int32 asioChannelSelection = 0;
    int32 previousASIObuffersize = 0;
    int32 audiosamplerate = 0;
    int32 millisecs = 0;
    int32 prefEnableHelp = 1;
    int32 prefHelpDelay = 1;
    alignas(4) int32 useSIForSizes = 0;
    PString defaultCentralCacheFolder;
    PString defaultNewTabFolder;
    PString lastExecutableFolder;
    int8 readFoldersSizes = 1;
    int8 sortFoldersAmongFiles = 0;
    int8 sortNonTaggedAmongTagged = 0;
    int8 sortCaseSensitive = 0;
    int8 hiddenFilesOption = 0;
    int8 systemFilesOption = 0;
    int8 displayIcons = 1;
    int8 sizeUseCommas = 1;
    int8 sizeUseBForBytes = 1;
    int8 dateFormat = 1;
    int8 sizeFormat = 1;
    int32 maxTabWidth = 320;
    int64 dragOverFolderWait = 1000000;
    int64 dragOverMenusWait = 500000;
    int8 presetTabSetsAdded = 0;
    int32 numberOfLastClosedTabs = 30;
    int8 addVerbMenuItem = 1;
    int8 addOpenExplorerMenuItem = 1;
    int8 addCopyFilenameMenuItem = 1;
    int8 addOpenPowershellItem = 1;
    int8 autoUpdateGetInfo = 1;
    int8 alwaysOnTopGetInfo = 1;
    int32 miscListCachingState = 1;
    int32 miscListHelpState = 1;
    int32 miscListUiState = 1;
    int32 miscListFileListState = 1;
    int32 miscListFilesearchState = 1;
    PString gmSoundfont;
    PString ffmpegLocation{"bin"};
    int32 uiListThemeState = 1;
    int32 uiListColorsState = 1;
    int32 uiListShapesState = 1;
    float fontSizeDelta = 0;
    int32 autoSetFontSize = 1;
    int8 v11ResetUiScheme = 1;
    int32 contentFontSize = 0;
    int32 verticalZoomAllEqually = 0;
    int32 useColorIcons = 1;
    PString compositeInfoForFolders{"{Folders} folders, {Files} files"};
    PString lastSvgFolder;
    int32 welcomeMessageDisplayed = 0;
    float preferredFavouritesWidth = 0;
    float preferredFavouritesHeight = 0;
    float preferredTabsWidth = 0;
    float preferredTabsHeight = 0;
    int32 browserOpenState = 0;
    float browserOpenWidth = 200;
    int32 changeTabFolderForClicks = 1;
};

// Constructed and destroyed on the "APP" thread. fWindowListLock (recursive) guards
// fWindows and every walk over them; fEditorListLock guards fEditors. The favourites and the last closed folders are
// guarded by the file lists' defaults lock.
class PlimoApp : public Context {
public:
    // Over the "app_context" message of the settings (not owned).
    explicit PlimoApp(PMessage* contextMessage);
    ~PlimoApp() override;

    // The process-wide object, null before the start-up and after the shut-down.
    static PlimoApp* Current();
    // SystemTime at construction.
    static int64 StartTime();
    // Set when the shut-down begins (also by the closing of the windows).
    static bool ShuttingDown();
    static void SetShuttingDown();

    // The bound preferences and the child contexts into the message, with the default
    // columns ("defheads") and the last closed folders ("lastclosed") replaced.
    virtual void SaveAppState(PMessage* message);

    // Made on the first call; null only when it could not be made.
    FileOperationsHandler* GetFileOperationsHandler();
    // The owner of every folder cache, from construction to destruction.
    ContentCache* GetContentCache() const { return fContentCache; }

    // Windows, in opening order. The window-list lock is held while the function runs.
    UIWindowBase* GetFrontWindow();
    void ForEachWindow(const std::function<void(UIWindowBase*)>& function);
    int32 CountWindows();

    // Editor windows. The window list and the editor list are parallel (the window at
    // index i shows the editor at index i); each has its own lock and no operation holds
    // both. The editors are reached through the installed EditorWindows; without it no
    // window opens.
    static void SetEditorWindows(EditorWindows* editorWindows);
    // Makes and shows the window of an editor whose frame is set; false when no window
    // could be made (no GUI).
    bool OpenWindow(PlimoEditor* editor);
    // A new window on a folder or special folder ('#'), 20 pixels right of and below the
    // frame, with its size (x at least 0, y at least 50). A folder that cannot be opened
    // opens nothing and shows nothing.
    void OpenFolderWindow(const char* path, PRect frame);
    // A folder named on the command line or handed over by a later start.
    void OpenCommandLineFolder(const char* path);
    // A new window holding the tab (taken), placed as above.
    void OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame);
    // The windows saved in "last_state", or one on "#drives" when none could be; the
    // number of editors afterwards. A file that does not read whole opens the windows
    // before the damage, and a copy of it is kept as "last_state.damaged".
    int32 RestoreWindows();
    // One window from a window-state record; a record that cannot be read shows "Unable
    // to restore window state!".
    void RestoreWindow(PBuffer& record);
    // Every editor leaves its window on the window's thread, once what runs there has
    // ended (waited for); then "last_state" is written (a failure is not reported).
    void SaveAndDeleteEditors();
    // Closes every window (the shutting-down flag is set first).
    void CloseAllWindows();
    // Takes one window and its editor (the root element's user data) out of the lists;
    // the editor is not deleted. False when the application had taken the editor already.
    bool RemoveWindow(UIWindowBase* window);
    // Asks the application to close and save every window together ('QWIT').
    void QuitAllWindows();
    // The window whose editor shows the settings tab (or holds the tab), with the editor
    // when asked; null when none.
    UIWindowBase* GetSettingsWindow(PlimoEditor** editor = nullptr);
    UIWindowBase* GetSpecialTabWindow(TabSet::TabInfo* tab, PlimoEditor** editor = nullptr);
    // Marks the entries of the list (compared by address) as cut in every tab of every
    // window and clears the mark of all others; null clears every mark. Each window
    // changes its entries on its own thread.
    void MarkCutFiles(const TList<FileInfo*>* entries);
    // Lists the "#favourite" or "#lastclosed" tabs of every window again.
    void RefreshFavouriteTabs();
    void RefreshLastClosedTabs();
    // True while a window holds the element in its tree or layers (looked at under that
    // window's lock).
    bool IsElementAlive(UIElement* element);

    // Favourites: folder paths in the user's order, kept in "favourites" of the settings
    // folder. Paths compare exactly.
    void LoadFavouriteFolders();
    void SaveFavouriteFolders();
    void AddToFavouriteFolders(const char* path);
    void RemoveFromFavouriteFolders(const char* path);
    bool IsFavouriteFolder(const char* path);

    // Tab sets in name order (byte order), each kept as a ".tabs" file in "TabSets" of
    // the data folder. The list and the sets in it are guarded by TabSetsLock.
    std::recursive_mutex& TabSetsLock() { return fTabSetsLock; }
    const TObjectList<TabSet*>& TabSets() const { return fTabSets; }
    // Writes the set's file and takes the set: a listed set of the same name takes its
    // tabs and value instead, and the given one is deleted. A set without a name is
    // refused and deleted (-1).
    status_t AddTabSet(TabSet* set);
    // Deletes the set's file and the listed set.
    void DeleteTabSet(TabSet* set);
    // The listed set of exactly that name, or null.
    TabSet* FindTabSet(const char* name);
    // Every ".tabs" file of "TabSets"; a set replaces a listed one of its name.
    void LoadTabSets();
    // The built-in set of plug-in folders, once ("preset_tab_sets_added").
    void AddPresetTabSets();

    // Column presets in name order (byte order), each kept as a ".columns" file in
    // "ColumnsPresets" of the data folder; the seven folder sections are among them.
    void LoadColumns();
    void SaveColumnPresets();
    // The rules of "AutoColumns.txt" that choose a preset by a folder's entries.
    void LoadAutoColumns();
    // The preset of that name; else, with scratch, the one scratch settings object (no
    // columns unless a caller gave it some) named so; else the stored "General items"
    // preset, or that section. Never null. For the application's and windows' threads: the
    // object is the application's own, read and changed only under ColumnPresetsLock.
    FolderSettings* GetFolderSettings(const char* name, bool scratch);
    // Guards the preset list, its presets and the scratch object: held around every use of
    // what GetFolderSettings answers (folder-cache threads copy presets under it). It may be
    // taken again by the same thread, and is never taken while FileListDefaultsLock is held.
    std::recursive_mutex& ColumnPresetsLock() const { return fColumnPresetsLock; }
    // Stores a copy under the name (name, columns and the three values); a section's
    // name changes the section that every list uses too.
    void StoreFolderSettings(const char* name, const FolderSettings& settings);
    // Removes the first preset of exactly that name and its file; a section's name or an
    // unknown name changes nothing.
    void RemoveColumnPreset(const char* name);
    // A copy of the preset of that name when it has columns, else null. Any thread: it
    // is taken under the presets' lock.
    std::unique_ptr<FolderSettings> CopyFolderSettings(const char* name);
    // Copies of every preset in list order. Any thread: taken under the presets' lock.
    std::vector<std::unique_ptr<FolderSettings>> CopyColumnPresets();

    PlimoPreferences& Preferences() { return fPreferences; }
    // The folder the video extractors take ffmpeg and ffprobe from: "ffmpeg_location" when
    // it is absolute, else that folder beside the program.
    void ApplyFfmpegLocation();

    // Audio engine for previews. The renderer's thread runs from construction on; nothing
    // is output until SetAudioDevice opens and starts the device of the preferences.
    AudioRenderer* Renderer() const { return fRenderer; }
    AudioMixer* Mixer() const { return fMixer; }
    AudioPlayer* Player() const { return fPlayer.load(); }
    // Opens the device of "hostapi" and "audiodevice" and starts the output, unless it
    // runs; a failure shows "Audio error" and leaves the engine off.
    void SetAudioDevice();
    void StopAudioEngine();
    bool IsAudioEngineRunning() const;
    // 0 when the soundfont of "gm_soundfont" is loaded and its instruments are known, -1
    // when it cannot be loaded, 0x8000000E when its instrument list yields no instrument,
    // 0x80000010 when the library has none of its instruments.
    status_t EnsureGMSoundfont();
    void UnloadGMSoundfont();
    // Puts the soundfont at the path in place of the one held, on a job thread: a file of
    // many megabytes must not hold up the window that asked. Loads run one after another;
    // one overtaken by a later request before it began is dropped, so the last path asked
    // for is the one held. done gets EnsureGMSoundfont's result on the job thread, unless a later request
    // came meanwhile.
    void ReplaceGMSoundfontInBackground(const PString& path, std::function<void(status_t)> done);
    // Stops and deletes every source of the mixer.
    void StopAllSongs();
    // The renderer's mix hook: adds the file preview (or the test tone) into the block.
    static void MixHook(int64 position, int32 frames, float* block, void* application);
    // The test tone of the Audio page; any thread. It replaces the preview from the next
    // block on, with a 64-frame fade at each switch.
    void SetTestTone(bool on) { fTestTone.store(on); }
    bool TestTone() const { return fTestTone.load(); }
    // Kept by the renderer within [0.0001, 2].
    void SetMasterGain(float gain);
    float MasterGain() const;
    // The Audio page's meter while the page is attached, set and cleared on its window's
    // thread (null clears). The peak thread posts the peaks to that window.
    void SetLevelMeter(UILevelMeter* meter);
    // The audio back-end's notices (2011 reset asked, 2012 buffer size changed, 2013
    // sample rate changed): the device's own rate and buffer from now on.
    void AudioDeviceChanged(uint32 what);

    // The soundfont roster's generator of an instrument library text from a loaded
    // soundfont's presets (id, path), filled by the music engine. Without it
    // EnsureGMSoundfont only loads the soundfont.
    using InstrumentListGenerator = PString (*)(int32 soundfontId, const char* path);
    static void SetInstrumentListGenerator(InstrumentListGenerator generator);

    // File types settings: the page, its editors and the rows of its list. The list is
    // the page's while the page is in a window; the row operations do nothing without it.
    // Window thread, under the window lock.
    UIElement* PrepareFileTypesSettings();
    UIElement* PrepareEditFileTypeElement(FileActionsAndIcon* type);
    UIElement* PrepareEditActionElement(FileAction* action);
    UIList* FileTypesList() const { return fFileTypesList; }
    void SetFileTypesList(UIList* list) { fFileTypesList = list; }
    UIListItem* FindFileTypesListRow(FileActionsAndIcon* type, FileAction* action);
    UIListItem* AddFileTypesListRow(FileActionsAndIcon* type);
    UIListItem* AddFileTypesActionRow(FileAction* action, FileActionsAndIcon* type, UIListItem* parent, int32 index);
    void UpdateFileTypesListRow(FileActionsAndIcon* type);
    void RemoveFileTypesListRow(FileAction* action, FileActionsAndIcon* type);
    void RemoveFileTypeRow(FileActionsAndIcon* type);
    int32 ShowAllFileTypes() const { return fShowAllFileTypes; }
    void SetShowAllFileTypes(int32 showAll) { fShowAllFileTypes = showAll; }

    // Executable scanner: the programs found so far (any thread) and the verb editor's
    // menu of them.
    std::vector<PString> ExecutablePaths() const;
    void FillExecutablesMenu(UIPopUp* menu);
    // A folder of the data folder ("Plimo" in the data root).
    PString DataFolder(const char* name) const { return dataFolder(name); }
    // Settings view and its pages. Each page is built anew whenever the view shows, on the
    // thread of the window that shows it; the caller owns what they return. The references
    // the application keeps to a page's elements are cleared when they leave their window.
    UIElement* PrepareSettingsElement();
    UIElement* PreparePreferencesSettings();
    UIElement* PrepareExtractorsSettings();
    UIElement* PrepareUserInterfaceSettings();
    UIElement* PrepareKeyboardShortcutsSettings();
    UIElement* PrepareAbout();
    void FillKeyboardShortcutsList(UIList* list);
    UIElement* PrepareAudioSettings();
    // Brings the newest attached Audio page in line with the engine, on that page's window
    // thread; nothing without one.
    void AudioEngineStatus();
    // Refills the Audio page's device pop-up with the devices of the host API (index).
    void FillAudioDeviceMenu(int32 hostApiIndex);
    // The synthesiser's gain (not saved), taken when the synthesiser is made.
    float SynthGain() const { return fSynthGain; }
    void SetSynthGain(float gain) { fSynthGain = gain; }
    // Sets the User Interface page's colour and shape rows again from the colour manager.
    void RefreshColorRows();
    // The same on the window's own thread, when the rows are that window's.
    void RefreshColorRowsIn(UIWindowBase* window);
    // The About page's update button: the query's answer, or the download page after an
    // update was found.
    void UpdateCheckClicked(UIElement* button);
    // Replaces the update query (tests give fakes); null restores the built-in one.
    void SetUpdateQuery(std::unique_ptr<UpdateQuery> query);
    // Runs a dialog for a settings page on the front window; a dialog still open from
    // before is cancelled. The done function runs on the dialog's thread.
    void RunSettingsFilePanel(UIFilePanel* panel);
    // Posts the function to the window when it is still one of the application's; it runs
    // there, on the window's thread, only while the element is still in the window.
    void PostToElementWindow(UIWindowBase* window, UIElement* element, std::function<void()> function);

private:
    void bindPreferences();
    void defineColorTokens();
    void applyUserInterfaceSettings();
    void chooseDefaultSoundfont();
    void setFfmpegFolderAndColumnWidths();
    void readDefaultHeadersAndLastClosed();
    void publishPreferences(bool publish);
    void openCacheFolder();
    // Windows
    void appendEditor(PlimoEditor* editor);
    bool openEditorWindow(PlimoEditor* editor);
    PlimoEditor* newEditorAt(PRect frame);
    status_t ensureGMSoundfont(const PString& path);
    void openFolderWindow(const char* path, const PRect* frame);
    void openDrivesWindow();
    void showWelcomeMessage(UIWindowBase* window, PlimoEditor* editor);
    void showDamagedFilesNotice();
    void refreshTabsOf(const char* folder);
    UIWindowBase* findWindow(const std::function<bool(PlimoEditor*)>& test, PlimoEditor** editor);
    PString lastStatePath() const;
    void writeDefaultHeadersAndLastClosed(PMessage& message);
    PString settingsFolder() const;
    void setUpFolderSections();
    void storeFolderSections();
    // Under fColumnPresetsLock.
    FolderSettings* findColumnPreset(const char* name) const;
    PString columnPresetPath(const PString& name) const;
    // A folder of the data folder ("Plimo" in the data root).
    PString dataFolder(const char* name) const;

    std::recursive_mutex fWindowListLock;
    std::vector<UIWindowBase*> fWindows; // not owned: a window deletes itself when it quits
    std::recursive_mutex fEditorListLock;
    std::vector<PlimoEditor*> fEditors; // owned until a window that closes alone takes its editor
    // A window leaving the lists on its own and the application taking the editors and
    // windows away at the end wait for each other. The list locks are taken on a window's
    // thread under its lock (a window opened from a window's handler), so they are never
    // held while a window is locked; this lock is, and is never taken under a window's lock.
    std::recursive_mutex fWindowHandoverLock;
    // What did not read whole or could not be written at start-up, told once the windows are
    // up (start-up thread).
    std::vector<PString> fDamagedFileNotes;
    bool fWindowAttached = false;
    PlimoPreferences fPreferences;
    std::recursive_mutex fTabSetsLock;
    TObjectList<TabSet*> fTabSets{true}; // guarded by fTabSetsLock
    // Guards the preset list, the presets and the scratch object (ColumnPresetsLock).
    mutable std::recursive_mutex fColumnPresetsLock;
    TObjectList<FolderSettings*> fColumnPresets{true};
    std::unique_ptr<FolderSettings> fScratchSettings; // made on first use
    ContentCache* fContentCache = nullptr; // owned; also the file operations' folder listener

    // Audio engine
    void startAudioObjects();
    void stopAudioObjects();
    void stopPeakThread();
    void postPeaks();
    void mixChunk(float* block, int32 frames, int32 rate, float gain);
    static uint32 peakRendererThread(void* application);

    AudioRenderer* fRenderer = nullptr; // owned
    AudioMixer* fMixer = nullptr;       // owned
    std::atomic<AudioPlayer*> fPlayer{nullptr}; // owned
    std::atomic<bool> fTestTone{false};
    // The render thread's memory of the tone in the block before.
    std::atomic<bool> fTestToneBefore{false};
    float fSynthGain = 0.3f;
    int32 fSynthReverb = 1;
    int32 fSynthChorus = 1;
    int32 fGMSoundfontId = -1;
    // Held while a job loads a soundfont; the jobs not yet finished, which the destructor
    // waits for.
    std::mutex fSoundfontLoadLock;
    std::atomic<int32> fSoundfontLoads{0};
    // Counts the loads asked for: a job whose count is no longer the last one drops its load.
    std::atomic<uint64> fSoundfontRequests{0};
    std::atomic<bool> fPeakThreadStop{false};
    std::unique_ptr<PThread> fPeakThread;
    // Set and cleared on the meter's window thread; the window is read by the peak thread
    // under fWindowListLock.
    std::atomic<UILevelMeter*> fLevelMeter{nullptr};
    std::atomic<UIWindowBase*> fLevelMeterWindow{nullptr};
    bool fDatabasesLoaded = false;
    UIList* fFileTypesList = nullptr; // not owned: the File Types page's, while it is shown
    int32 fShowAllFileTypes = 0;
    std::unique_ptr<ExecutableScanner> fExecutableScanner;

    // Settings pages: the newest User Interface page's colour list, the About page's update
    // state (2 not checked, after a check the query's status) and elements, the query, and
    // the open dialog of a page.
    std::atomic<UIList*> fColorList{nullptr};
    int32 fUpdateState = 2;
    UIButton* fUpdateButton = nullptr;
    UILabel* fUpdateLabel = nullptr;
    std::unique_ptr<UpdateQuery> fUpdateQuery;
    std::unique_ptr<UIFilePanel> fSettingsFilePanel;
    // The newest Audio page while it is attached; its elements are used on its window's
    // thread only, the window and the engine button are read by other threads to post
    // refreshes there.
    struct AudioPage {
        UIMenuField* bufferSize = nullptr;
        UIMenuField* sampleRate = nullptr;
        UILabel* actualSize = nullptr;
        UIMenuField* asioChannels = nullptr;
        UIMenuField* api = nullptr;
        UIMenuField* device = nullptr;
        UIButton* testToggle = nullptr;
        UIButton* asioPanel = nullptr;
        UILabel* status = nullptr;
    };
    AudioPage fAudioPage;
    std::atomic<UIButton*> fAudioEngineButton{nullptr};
    std::atomic<UIWindowBase*> fAudioPageWindow{nullptr};
    void postAudioPageRefresh(std::function<void()> refresh);
    void refreshAsioChannels();
    void refreshAudioMenusAfterDeviceChange();
};

// Called by the renderer before it plays a note of a track's instrument; nothing to do
// for the file manager.
void RendererNoteHook(PlimoApp* application, Instrument* instrument);
