// The saved versions of a note, newest first: "版本 n" over the saved time, the top row with a
// "最新" pill.
#pragma once

#include <vector>

#include <wx/font.h>

#include "store/note.h"
#include "ui/kit/row_list_box.h"

class VersionListBox : public RowListBox {
public:
    explicit VersionListBox(wxWindow* parent);
    ~VersionListBox() override;

    void SetVersions(const std::vector<NoteVersion>& versions);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    std::vector<NoteVersion> versions_;
    wxFont titleFont_;
    wxFont metaFont_;
    wxFont badgeFont_;
};
