// The one light theme of the whole interface: sixteen fixed, opaque colours.
#pragma once

#include <wx/colour.h>

extern const wxColour ThemeBackground;     // window and page background
extern const wxColour ThemeSurface;        // cards, dialogs, sidebar, lists, input fields
extern const wxColour ThemeSurfaceAlt;     // disabled buttons, neutral pill, hovered tiles
extern const wxColour ThemeBorder;         // card and divider borders
extern const wxColour ThemeBorderStrong;   // control borders
extern const wxColour ThemeText;           // primary text
extern const wxColour ThemeTextMuted;      // hints, labels, status lines, inactive icons
extern const wxColour ThemeAccent;         // primary fill, focus rings, selection and drop bars
extern const wxColour ThemeAccentHover;    // primary fill under the mouse
extern const wxColour ThemeAccentPressed;  // primary fill while pressed
extern const wxColour ThemeAccentSoft;     // selected or active fill
extern const wxColour ThemeAccentText;     // accent-coloured text and strokes
extern const wxColour ThemeHover;          // hover fill
extern const wxColour ThemeShadow;         // the soft shadow under cards and tiles
extern const wxColour ThemeWarningText;    // a notice of something still to come (a staged restore)
extern const wxColour ThemeWarningSoft;    // the background of such a notice
