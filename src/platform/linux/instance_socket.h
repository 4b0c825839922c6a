// The abstract-namespace name on which the running instance also listens (Linux).
#pragma once

#include <string>

#include <sys/types.h>

namespace platform {

// Made from the data folder's real path and the user: "zendrik-<uid>-<hash>", without the leading
// 0 byte of the namespace; empty when the folder's real path can't be had.
std::string AbstractInstanceSocketName(const std::string& dataDirectory, uid_t user);

}  // namespace platform
