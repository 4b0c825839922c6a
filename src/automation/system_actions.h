// What the program, command and system actions do once their map has been validated, and the
// pieces of it that are worth checking on their own. Everything reaches the system through
// src/platform; the results are the texts the user sees.
#pragma once

#include <string>

#include <wx/filename.h>

#include "automation/config.h"
#include "core/result.h"

namespace actions {

Status RunProgram(const ConfigMap& config);
Status OpenUrl(const ConfigMap& config);
Status OpenFolder(const ConfigMap& config);
Status RunCommand(const ConfigMap& config);
Status CopyText(const ConfigMap& config);
Status SendMediaKey(const ConfigMap& config);
Status TakeScreenshot(const ConfigMap& config);
Status SetVolume(const ConfigMap& config);
Status SpeakText(const ConfigMap& config);
Status PlaySound(const ConfigMap& config);
Status LockScreen(const ConfigMap& config);
Status MonitorOff(const ConfigMap& config);
Status Suspend(const ConfigMap& config);
Status EmptyRecycleBin(const ConfigMap& config);
Status Power(const ConfigMap& config);

// The folder a program starts in when the rule names none: the program's own folder with its
// drive; a bare drive ("C:") becomes its root, since alone it means the drive's current folder.
std::string ProgramFolder(const std::string& path, wxPathFormat format = wxPATH_NATIVE);


// The Base64 text of the UTF-16LE bytes of a UTF-8 text: PowerShell's encoded-command form.
std::string Base64EncodeUtf16Le(const std::string& text);

// "screenshot-STAMP.png" in the folder, or "screenshot-STAMP-N.png" with the first N from 2 on
// that names no existing file.
std::string ScreenshotFilePath(const std::string& folder, const std::string& stamp);

}  // namespace actions
