// Process entry: the toolkit's main calls App::OnInit.
#include <wx/wx.h>

class PlaceholderApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("泽德 - Zendrik"));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(PlaceholderApp);
