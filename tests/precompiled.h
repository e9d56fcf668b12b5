// Headers nearly every test file includes, compiled once for the core
// programs and once for the window programs (tests/CMakeLists.txt): parsing
// Google Test took most of a small test file's compile time.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
