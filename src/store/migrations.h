// The schema of "launcher.db" as nine migration steps. Step 1 has no transaction of its own;
// steps 2 to 9 each begin, set the user version to their number and commit.
#pragma once

constexpr int kSchemaVersion = 9;

// The script of a step from 1 to kSchemaVersion; null for any other number.
const char* MigrationScript(int step);
