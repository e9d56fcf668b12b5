// The one source of the targets that compile the precompiled test headers
// (tests/CMakeLists.txt); the build includes the headers into it.
