/*
 * Defines the interface's colours as red, green and blue values, constructed once at program
 * start.
 */
#include "ui/kit/theme.h"

// A namespace-scope const is private to its source file unless declared extern first, so the
// header above must stay included for other files to link.
const wxColour ThemeBackground(243, 245, 250);
const wxColour ThemeSurface(255, 255, 255);
const wxColour ThemeSurfaceAlt(248, 250, 254);
const wxColour ThemeBorder(226, 232, 242);
const wxColour ThemeBorderStrong(212, 220, 233);
const wxColour ThemeText(31, 41, 55);
const wxColour ThemeTextMuted(100, 116, 139);
const wxColour ThemeAccent(37, 99, 235);
const wxColour ThemeAccentHover(29, 78, 216);
const wxColour ThemeAccentPressed(30, 64, 175);
const wxColour ThemeAccentSoft(232, 240, 255);
const wxColour ThemeAccentText(29, 78, 216);
const wxColour ThemeHover(239, 244, 252);
const wxColour ThemeShadow(230, 235, 244);
const wxColour ThemeWarningText(180, 83, 9);
const wxColour ThemeWarningSoft(255, 247, 237);
