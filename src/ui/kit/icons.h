// The program icon (for every window, the tray and the about box) and the file icons of tiles.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

class wxTopLevelWindow;

// Gives a frame or dialog the program's icon bundle.
void ApplyAppIcons(wxTopLevelWindow* window);
// The program icon at size pixels (32 for a size of 0 or less); the drawn logo without a resource.
wxIcon GetAppIcon(int size);
// The program icon shown at size DIP in a window whose display has dpiScale (GetDPIScaleFactor):
// the resource's own picture at that display's pixels, where the toolkit would stretch the one
// for 100 % (jagged on Windows, blurred on GTK).
wxBitmapBundle AppIconBundle(int size, double dpiScale);
// Every size the resource offers, or the drawn logo at 32 pixels alone.
wxIconBundle BuildAppIconBundle();
// Not valid when the program's icon cannot be loaded at that size.
wxIcon LoadAppIconResource(int size);
// The logo, drawn: a blue rounded square holding a two-by-two grid of white rounded squares.
wxIcon DrawFallbackAppIcon(int size);

// The shell's icon of a file or folder, or the placeholder.
wxIcon LoadFileIcon(const wxString& path);
// 32 by 32: the toolkit's executable-file or normal-file art, else DrawPlaceholderFileIcon.
wxIcon MakePlaceholderFileIcon();
// A white bold "?" on grey, 32 by 32.
wxIcon DrawPlaceholderFileIcon();

// Test hook: behave as if the executable carried no icon resource.
void SetAppIconResourceMissingForTesting(bool missing);
