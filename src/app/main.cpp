// Process entry: the toolkit's main creates the App and calls App::OnInit.
#include "app/app.h"

wxIMPLEMENT_APP(App);
