#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, this process may not make a file larger than the limit: a write past it
// fails with EFBIG instead of ending the process (SIGXFSZ is ignored). The old limit and
// signal action come back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &fPreviousAction);
        getrlimit(RLIMIT_FSIZE, &fPreviousLimit);
        rlimit limit = fPreviousLimit;
        limit.rlim_cur = bytes;
        fApplied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fPreviousLimit);
        sigaction(SIGXFSZ, &fPreviousAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Applied() const { return fApplied; }

private:
    struct sigaction fPreviousAction = {};
    rlimit fPreviousLimit = {};
    bool fApplied = false;
};
