// Bytes written into an address and read back out of one.
#pragma once

#include <string>
#include <string_view>

// Every byte but the unreserved characters (letters, digits, "-", ".", "_",
// "~") and those of `alsoPlain` becomes %XX.
std::string PercentEncode(std::string_view bytes, std::string_view alsoPlain = {});

// Every %XX (two hexadecimal digits, either case) becomes its byte; a "%"
// without two such digits after it stays as it is, and "+" stays "+".
std::string PercentDecode(std::string_view text);
