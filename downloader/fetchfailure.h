// Why a download failed, in the words the learner reads (Chinese only; the
// transfer library's English reason goes to the log).
#pragma once

#include "downloader/rangefetch.h"
#include "platform/cstring.h"

// The cause of a failed fetch: what went wrong and, where the server said
// so, its answer ("服务器上没有这个文件（回答404）"). `target` names where the
// file was to go, for a file that cannot be written ("缓存文件夹").
CString FetchFailureCause(const SFetchResult& result, int64_t maxBytes, const char* target);
