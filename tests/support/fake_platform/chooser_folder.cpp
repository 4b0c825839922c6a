/*
 * Records each folder the caller passes and returns the answer set by the test, whatever was
 * passed.
 */
#include "fake_chooser_folder.h"

#include "platform/chooser_folder.h"

fake_platform::ChooserFolder& fake_platform::StartFolder() {
    static ChooserFolder folder;
    return folder;
}

std::string platform::ChooserStartFolder(const std::string& lastUsed) {
    fake_platform::StartFolder().lastUsedAsked.push_back(lastUsed);
    return fake_platform::StartFolder().answer;
}
