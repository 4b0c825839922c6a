// Fake show requests between instances: records what was asked and lets a test play the second
// instance's request.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/exclusive_file_lock.h"
#include "platform/single_instance.h"

namespace fake_platform {

struct SingleInstanceState {
    platform::RequestAnswer answer = platform::RequestAnswer::kTaken;  // what AskRunningInstance returns
    std::vector<std::string> showRequestsSent;                         // window titles asked for
    bool listening = false;
    std::string listeningDirectory;
    uint64_t listeningWindow = 0;
    std::function<bool(platform::InstanceRequest)> onRequest;
    std::map<intptr_t, std::string> heldLocks;     // the file locks held now, by handle: their paths
    std::map<std::string, std::string> lockNotes;  // the notes in the lock files, by path
    intptr_t nextLock = 1;
    bool failLocks = false;                                               // ExclusiveFileLock::Acquire fails while set
    bool locksUnsupported = false;                                        // the data folder keeps no locks
    platform::InstanceHold instanceHold = platform::InstanceHold::kNone;  // what FindInstanceHold says
    int64_t holderProcess = 0;                                            // what InstanceHolderProcess says
    std::optional<platform::FolderWrite> folderWrite;  // CheckFolderWritable's answer; unset: a real try
};

SingleInstanceState& SingleInstance();
void ResetSingleInstance();
// A second instance's request arriving: calls the listener; false when nobody listens or it did
// not take the request.
bool SendShowRequest(platform::InstanceRequest request = platform::InstanceRequest::kShowWindow);
// Whether an ExclusiveFileLock on the path is held now.
bool LockHeld(const std::string& path);

}  // namespace fake_platform
