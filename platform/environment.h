// The process environment, as the run-time library's put-environment call.
#pragma once

// Sets the variable of a "NAME=value" entry (replacing an earlier value);
// an entry without "=" is ignored.
void platEnvironmentPut(const char* entry);
