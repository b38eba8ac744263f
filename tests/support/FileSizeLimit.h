#pragma once
// FileSizeLimit: makes the calling process meet a full disk. Past the limit every write to a
// regular file fails with EFBIG (the signal that would end the process is ignored), as a write on
// a full file system fails with ENOSPC; writes that fit still succeed, so a file can be cut short
// part-way. For death tests and forked children only: the limit stays for the process's life.

#include <csignal>
#include <sys/resource.h>

inline bool limitFileSize(rlim_t bytes) {
	std::signal(SIGXFSZ, SIG_IGN);
	const rlimit limit{bytes, bytes};
	return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
