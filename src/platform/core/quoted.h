#pragma once
// A value read from a file or a command line, made safe to show in a message.
#include <string>
#include <string_view>

// `text` in double quotes, with every byte that is not printable ASCII (terminal escape
// sequences, line breaks, other encodings), the quote and the backslash written as an escape
// (\n, \t, \", \\, \x1b), and cut after about 80 characters with its length in bytes:
// "abc..." (1048576 bytes).
std::string Quoted(std::string_view text);
