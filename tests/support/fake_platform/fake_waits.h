// Fake waits off the window: the work runs in the call and answers at once, unless a test holds
// the waits; then each is kept, unanswered, until the test answers it or lets its limit pass.
#pragma once

#include <cstddef>
#include <string>

namespace fake_platform {

struct HeldWait {
    std::string name;
    int limitMs = 0;
};

// From now on, waits are held instead of answered (until ResetWaits).
void HoldWaits();
size_t HeldWaitCount();
HeldWait HeldWaitAt(size_t index);
// Runs the held wait's work and answers it; or answers it as its limit passing. Either takes it
// off the list.
void AnswerHeldWait(size_t index);
void LetHeldWaitPass(size_t index);
// Answers nothing: forgets the held waits and answers at once again.
void ResetWaits();

}  // namespace fake_platform
