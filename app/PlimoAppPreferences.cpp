// The preferences of PlimoApp: bound in table order with their defaults, and the ones the
// file lists read published to them.
#include "app/PlimoApp.h"

#include "files/DisplayPreferences.h"
#include "ui/widgets/UIPopUp.h"

// Ties the preference variables to names and defaults, then lends some of them to the file lists.
// bindPreferences passes the addresses of members of fPreferences to the Bind calls, and
// publishPreferences hands some of the same addresses to the shared DisplayPreferences, so both
// sides work on one variable instead of copies. A published address must stay valid until it is
// withdrawn by publishing null, which has to happen before fPreferences goes away.
void PlimoApp::bindPreferences()
{
    PlimoPreferences& p = fPreferences;
    BindString(&p.hostapi, "hostapi", "");
    BindString(&p.audiodevice, "audiodevice", "");
    // The number after the address matches the variable's size in bytes: 4 with BindInt32, 8 with
    // BindInt64 and 1 with BindByte.
    BindInt32(&p.asioChannelSelection, 4, "asio_channel_selection", 0);
    BindInt32(&p.previousASIObuffersize, 4, "previousASIObuffersize", 0);
    BindInt32(&p.audiosamplerate, 4, "audiosamplerate", 0);
    BindInt32(&p.millisecs, 4, "millisecs", 0);
    // The Preferences page shows this and the delay below as one choice: enabled with delay 1 is
    // "After medium delay", while 0 here is "No" whatever the delay.
    BindInt32(&p.prefEnableHelp, 4, "pref_enable_help", 1);
    BindInt32(&p.prefHelpDelay, 4, "pref_help_delay", 1);
    BindInt32(&p.useSIForSizes, 4, "use_SI_for_sizes", 0);
    BindString(&p.defaultCentralCacheFolder, "default_central_cache_folder", "");
    BindString(&p.defaultNewTabFolder, "default_new_tab_folder", "");
    BindString(&p.lastExecutableFolder, "last_executable_folder", "");
    BindByte(&p.readFoldersSizes, 1, "read_folders_sizes", 1);
    // 0 puts folders first, 1 puts them last and 2 sorts them among the files.
    BindByte(&p.sortFoldersAmongFiles, 1, "sort_folders_among_files", 0);
    BindByte(&p.sortNonTaggedAmongTagged, 1, "sort_non_tagged_files_among_tagged_files", 0);
    BindByte(&p.sortCaseSensitive, 1, "sort_case_sensitive", 0);
    // For hidden and system files alike, 0 hides them, 1 shows them and 2 shows them in a colour
    // of their own.
    BindByte(&p.hiddenFilesOption, 1, "hidden_files_option", 0);
    BindByte(&p.systemFilesOption, 1, "system_files_option", 0);
    BindByte(&p.displayIcons, 1, "display_icons", 1);
    BindByte(&p.sizeUseCommas, 1, "size_use_commas", 1);
    BindByte(&p.sizeUseBForBytes, 1, "size_use_b_for_bytes", 1);
    BindByte(&p.dateFormat, 1, "date_format", 1);
    BindByte(&p.sizeFormat, 1, "size_format", 1);
    BindInt32(&p.maxTabWidth, 4, "max_tab_width", 320);
    // Both waits are in microseconds: 1000000 is one second and 500000 half a second, shown on the
    // Preferences page as 1000 and 500 milliseconds.
    BindInt64(&p.dragOverFolderWait, 8, "drag_over_folder_wait", 1000000);
    BindInt64(&p.dragOverMenusWait, 8, "drag_over_menus_wait", 500000);
    BindByte(&p.presetTabSetsAdded, 1, "preset_tab_sets_added", 0);
    BindInt32(&p.numberOfLastClosedTabs, 4, "number_of_last_closed_tabs", 30);
    BindByte(&p.addVerbMenuItem, 1, "add_verb_menu_item", 1);
    BindByte(&p.addOpenExplorerMenuItem, 1, "add_open_explorer_menu_item", 1);
    BindByte(&p.addCopyFilenameMenuItem, 1, "add_copy_filename_menu_item", 1);
    BindByte(&p.addOpenPowershellItem, 1, "add_open_powershell_item", 1);
    BindByte(&p.autoUpdateGetInfo, 1, "auto_update_get_info", 1);
    BindByte(&p.alwaysOnTopGetInfo, 1, "always_on_top_get_info", 1);
    BindInt32(&p.miscListCachingState, 4, "misc_list_caching_state", 1);
    BindInt32(&p.miscListHelpState, 4, "misc_list_help_state", 1);
    BindInt32(&p.miscListUiState, 4, "misc_list_ui_state", 1);
    BindInt32(&p.miscListFileListState, 4, "misc_list_file_list_state", 1);
    BindInt32(&p.miscListFilesearchState, 4, "misc_list_filesearch_state", 1);
    BindString(&p.gmSoundfont, "gm_soundfont", "");
    BindString(&p.ffmpegLocation, "ffmpeg_location", "bin");
    BindInt32(&p.uiListThemeState, 4, "ui_list_theme_state", 1);
    BindInt32(&p.uiListColorsState, 4, "ui_list_colors_state", 1);
    BindInt32(&p.uiListShapesState, 4, "ui_list_shapes_state", 1);
    BindFloat(&p.fontSizeDelta, "font_size_delta", 0);
    BindInt32(&p.autoSetFontSize, 4, "auto_set_font_size", 1);
    BindByte(&p.v11ResetUiScheme, 1, "v1_1_reset_ui_scheme", 1);
    BindInt32(&p.contentFontSize, 4, "content_font_size", 0);
    BindInt32(&p.verticalZoomAllEqually, 4, "vertical_zoom_all_equally", 0);
    BindInt32(&p.useColorIcons, 4, "use_color_icons", 1);
    BindString(&p.compositeInfoForFolders, "composite_info_for_folders",
        "{Folders} folders, {Files} files");
    BindString(&p.lastSvgFolder, "last_svg_folder", "");
    BindInt32(&p.welcomeMessageDisplayed, 4, "welcome_message_displayed", 0);
    BindFloat(&p.preferredFavouritesWidth, "preferred_favourites_width", 0);
    BindFloat(&p.preferredFavouritesHeight, "preferred_favourites_height", 0);
    BindFloat(&p.preferredTabsWidth, "preferred_tabs_width", 0);
    BindFloat(&p.preferredTabsHeight, "preferred_tabs_height", 0);
    BindInt32(&p.browserOpenState, 4, "browser_open_state", 0);
    BindFloat(&p.browserOpenWidth, "browser_open_width", 200);
    // 1 reacts to a single click, 2 to a double click, and 0 leaves the tab's folder alone.
    BindInt32(&p.changeTabFolderForClicks, 4, "change_tab_folder_for_clicks", 1);
}

// The file lists and the file-system layer read these variables from now on (or, after
// withdrawal, their own defaults again).
void PlimoApp::publishPreferences(bool publish)
{
    PlimoPreferences& p = fPreferences;
    DisplayPreferences& display = GetDisplayPreferences();
    // One expression serves both directions, so an entry added to this list is withdrawn as well
    // as published.
    display.useSIForSizes.Publish(publish ? &p.useSIForSizes : nullptr);
    display.readFoldersSizes.Publish(publish ? &p.readFoldersSizes : nullptr);
    display.sortFoldersAmongFiles.Publish(publish ? &p.sortFoldersAmongFiles : nullptr);
    display.sortNonTaggedAmongTagged.Publish(publish ? &p.sortNonTaggedAmongTagged : nullptr);
    display.sortCaseSensitive.Publish(publish ? &p.sortCaseSensitive : nullptr);
    display.hiddenFilesOption.Publish(publish ? &p.hiddenFilesOption : nullptr);
    display.systemFilesOption.Publish(publish ? &p.systemFilesOption : nullptr);
    display.displayIcons.Publish(publish ? &p.displayIcons : nullptr);
    display.sizeUseCommas.Publish(publish ? &p.sizeUseCommas : nullptr);
    display.sizeUseBForBytes.Publish(publish ? &p.sizeUseBForBytes : nullptr);
    display.dateFormat.Publish(publish ? &p.dateFormat : nullptr);
    display.sizeFormat.Publish(publish ? &p.sizeFormat : nullptr);
    display.useColorIcons.Publish(publish ? &p.useColorIcons : nullptr);
    display.verticalZoomAllEqually.Publish(publish ? &p.verticalZoomAllEqually : nullptr);
    // These two go through setters that take a value and not a variable to lend, so there is
    // nothing to withdraw and they are called only when publishing.
    if (publish) {
        display.SetCompositeInfoForFolders(p.compositeInfoForFolders.String());
        // The delay is passed as a number, so a later change has to be passed on again; the page's
        // row for this wait does that through waitSelector.
        SetMenuDragOverDelay(p.dragOverMenusWait);
    }
}
