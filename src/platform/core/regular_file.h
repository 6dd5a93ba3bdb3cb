#pragma once
// The files the game reads and writes are regular files. Anything else at their path (a FIFO, a
// directory, a socket, a device) is refused with a message naming it, and never waited on: each
// file is opened non-blocking, as a FIFO without a writer would hold a plain open forever, and
// checked with fstat before a byte moves.
#include <cstdio>
#include <optional>
#include <string>

// Opens `path` with `flags` (O_RDONLY, or O_WRONLY with O_CREAT, O_APPEND or O_TRUNC; the new file
// gets mode 0644 less the umask). The descriptor, blocking from then on, or -1 with `error`:
// "PATH is a FIFO, not a regular file", or "PATH: cannot be read (<the system's reason>)" (or
// "cannot be written").
int OpenRegularFile(const std::string& path, int flags, std::string& error);

// The whole of `path`, or nullopt with `error` as above.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string& error);

// "PATH is a FIFO, not a regular file" when something other than a regular file is at `path`
// (a symbolic link is followed); nullopt when it is a regular file or nothing is there.
std::optional<std::string> NotARegularFile(const std::string& path);

// `path` opened to append to (created when missing), or nullptr with `error` as above.
std::FILE* AppendRegularFile(const std::string& path, std::string& error);
