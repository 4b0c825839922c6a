/*
 * Looks system messages up in a map that tests fill by code; setting a code again replaces its
 * text.
 */
#include "fake_error_text.h"

#include <map>

#include "platform/error_text.h"

namespace fake_platform {
namespace {
std::map<uint32_t, std::string>& Messages() {
    static std::map<uint32_t, std::string> messages;
    return messages;
}
}  // namespace

void SetSystemMessage(uint32_t code, const std::string& text) { Messages()[code] = text; }
void ResetSystemMessages() { Messages().clear(); }

}  // namespace fake_platform

std::string platform::SystemMessage(uint32_t code) {
    // find, unlike operator[], adds no entry for an unknown code, which gets an empty string.
    const auto it = fake_platform::Messages().find(code);
    return it == fake_platform::Messages().end() ? std::string() : it->second;
}
