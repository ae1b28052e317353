// The render plug-in's job state: one set per process, shared by every device
// and job in it (the plug-in prints one job at a time per process).
#pragma once

#include "platform/win/types.h"

struct JobState {
  SHORT sPageNum = 0;            // pages written in this job; 0 while the first page is produced
  DWORD Totalpages = 0;          // the job's total page count as far as known
  bool needTotalPages = true;    // the next document start or band set-up fetches Totalpages
  bool jobEnded = false;         // the next device set-up restarts the page counter
  WCHAR jobName[MAX_PATH] = {};  // the document name, or the name used for an unnamed job
  DWORD jobId = 0;               // the spooler's id of the document's job, as the host gave it
  bool saveFiles = false;        // keep the temporary page files and write the debug copies
  WCHAR logPath[MAX_PATH] = {};  // the print log file; empty until a named document starts
  USHORT lastWidth = 0;          // last page written: width in pixels
  USHORT lastHeight = 0;         // last page written: height in rows
  bool nupRotateDone = false;    // the job's 180-degree setting was already turned for n-up
  DWORD printLogLine = 0;        // the print log's last line number; it runs on over every job
};

inline JobState g_JobState;
