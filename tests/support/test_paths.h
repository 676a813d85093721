#pragma once
// Paths of a test's own files: in the temporary folder, named after the
// process and the running test, so that test programs running side by side
// and tests run in any order never meet in one file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pavo::testing {

// <tmp>/<prefix>-<pid>-<suite>.<test> ("none" outside a test); a
// parameterised test's slashes become underscores.
inline std::filesystem::path perTestPath(const std::string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace pavo::testing
