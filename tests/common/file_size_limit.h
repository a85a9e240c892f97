#pragma once
// A full disk, as a file-size limit makes one: while a FileSizeLimit stands, no file this
// process writes grows past `bytes`, and a write beyond fails (EFBIG) where the disk would
// say ENOSPC, instead of the signal that would end the program. A child process gets the
// same through limitChildFileSize.
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

namespace tavtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = before_;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = SIG_DFL;
};

// The child starts with the limit (and SIGXFSZ ignored) in force, the test itself unlimited.
inline void limitChildFileSize(QProcess& p, rlim_t bytes) {
    p.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    });
}

}  // namespace tavtest
