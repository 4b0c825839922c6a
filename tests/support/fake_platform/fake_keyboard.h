// Fake keyboard state: tests say whether a Win key is held.
#pragma once

namespace fake_platform {

bool& WinKeyDown();

}  // namespace fake_platform
