// The texts of the build, from the definitions the build system gives this file.
#include "app/BuildInfo.h"

const char* PlimoVersionText()
{
    return PLIMO_VERSION " (" PLIMO_ARCHITECTURE ")";
}

const char* PlimoBuildDate()
{
    return PLIMO_BUILD_DATE;
}

const char* PlimoWindowTitle()
{
    return "Plimo v" PLIMO_VERSION " (" PLIMO_ARCHITECTURE ")";
}
