// Entry point of the helper programs that tests start: a wxApp whose arguments keep their
// Unicode text on Windows, where the narrow argv went through the ANSI code page and wxEntry()
// without arguments reads the wide command line instead.
#pragma once

#include <wx/app.h>

#ifdef __WINDOWS__
#define ZENDRIK_HELPER_MAIN(AppClass) \
    wxIMPLEMENT_APP_NO_MAIN(AppClass); \
    int main(int, char**) { return wxEntry(); }
#else
#define ZENDRIK_HELPER_MAIN(AppClass) \
    wxIMPLEMENT_APP_NO_MAIN(AppClass); \
    int main(int argc, char** argv) { return wxEntry(argc, argv); }
#endif
