// MainFrame: the tile, app and category menus, category editing and tile drags. The editing
// dialogs and the drag and drop of tiles come with the app editing; until then these hooks, which
// the tiles, the tab bar and the menu button already call, do nothing.
#include "ui/main/main_frame.h"

void MainFrame::ShowTileMenu(const AppEntry&) {}

void MainFrame::ShowAppMenu() {}

void MainFrame::ShowCategoryMenu() {}

void MainFrame::AddCategory() {}

void MainFrame::ReorderCategories(int, int, bool) {}

void MainFrame::BeginTileDrag(const AppEntry&, const wxPoint&) {}

void MainFrame::UpdateTileDrag(const wxPoint&) {}

void MainFrame::EndTileDrag(const AppEntry&, const wxPoint&) {}

void MainFrame::CancelTileDrag() {}
