// The settings dialog's page "应用": the tile size, single or double click to launch, and the
// category section below them. The first two are read back when the dialog is confirmed.
#pragma once

#include <memory>

#include "ui/settings/settings_categories_section.h"

class AppRepository;
class CategoryRepository;
class wxRadioButton;
class wxScrolledWindow;
class wxSlider;
class wxStaticText;
class wxWindow;

class SettingsAppsPage {
public:
    // The page is built as a child of book; the category section reports its changes through host.
    SettingsAppsPage(wxWindow* book, int tileSize, bool doubleClickLaunch, CategoryRepository& categoryRepository,
                     AppRepository& appRepository, SettingsCategoriesSection::Host host);
    ~SettingsAppsPage();

    wxWindow* Window() const;
    int GetTileSize() const;
    bool IsDoubleClickLaunch() const;
    SettingsCategoriesSection& Categories() const { return *categories; }

    wxSlider* GetTileSizeSlider() const { return tileSizeSlider; }
    wxStaticText* GetTileSizeLabel() const { return tileSizeLabel; }

private:
    wxScrolledWindow* page = nullptr;
    wxSlider* tileSizeSlider = nullptr;
    wxStaticText* tileSizeLabel = nullptr;
    wxRadioButton* singleClickRadio = nullptr;
    wxRadioButton* doubleClickRadio = nullptr;
    std::unique_ptr<SettingsCategoriesSection> categories;
};
