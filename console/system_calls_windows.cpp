// SPDX-License-Identifier: MIT
// The system calls on Windows: the C runtime's descriptors, in binary mode, so that the bytes
// are the same as on POSIX systems: LF line ends out, and CR LF in, CR being white space.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "console/system_calls.h"

namespace console {

namespace {

// The runtime moves at most INT_MAX bytes a call; the buffers move far fewer.
unsigned bounded(std::size_t count) {
    return static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX));
}

std::ptrdiff_t read_descriptor(int fd, void* buffer, std::size_t count) {
    return _read(fd, buffer, bounded(count));
}

std::ptrdiff_t write_descriptor(int fd, const void* buffer, std::size_t count) {
    return _write(fd, buffer, bounded(count));
}

std::int64_t seek_descriptor(int fd, std::int64_t offset, int whence) {
    return _lseeki64(fd, offset, whence);
}

bool is_terminal_descriptor(int fd) { return _isatty(fd) != 0; }

void* allocate_zero_filled(std::size_t bytes) { return std::calloc(bytes, 1); }

void release_allocated(void* block, std::size_t) { std::free(block); }

// A console's input stays in text mode, the one in which the runtime ends the input at
// Ctrl-Z; a file or a pipe gives every byte as it stands, a Ctrl-Z byte among them.
void set_binary_mode() {
    const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(standard_input));
    if (GetFileType(input) != FILE_TYPE_CHAR) _setmode(standard_input, _O_BINARY);
    _setmode(standard_output, _O_BINARY);
    _setmode(standard_error, _O_BINARY);
}

}  // namespace

// No poll, and no mappings: every block comes from the heap.
constinit const SystemCalls platform_calls{.read = read_descriptor,
                                           .write = write_descriptor,
                                           .poll = nullptr,
                                           .lseek = seek_descriptor,
                                           .is_terminal = is_terminal_descriptor,
                                           .allocate = allocate_zero_filled,
                                           .release = release_allocated,
                                           .map = nullptr,
                                           .unmap = nullptr,
                                           .advise_huge_pages = nullptr,
                                           .prepare_standard_streams = set_binary_mode};

}  // namespace console
