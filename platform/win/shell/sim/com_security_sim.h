// For tests: the process's COM security is not yet set.
#pragma once

void ResetComSecurityForTesting();
