// Every program of the package ignores SIGXFSZ from its start: a write past
// the file-size limit then fails with EFBIG through the error paths every
// write already has (the failed step's message, its rollback, the temporary
// removed), where the signal would end the program halfway through a file.
#pragma once

void IgnoreFileSizeSignal();
