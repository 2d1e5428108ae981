// PlimoApp: the File Types page of the settings window.
#include "app/FileTypesPage.h"
#include "app/PlimoApp.h"

UIElement* PlimoApp::PrepareFileTypesSettings()
{
    return new FileTypesPage(*this);
}
