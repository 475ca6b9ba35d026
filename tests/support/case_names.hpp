// The readable names of the cases of a table of tests, for GoogleTest to print and filter
// by: each case's `name`, or that of the case pointed to in a table of pointers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

// INSTANTIATE_TEST_SUITE_P(Prefix, Suite, testing::Values(...), CaseName());
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    if constexpr (std::is_pointer_v<Case>) {
      return info.param->name;
    } else {
      return info.param.name;
    }
  }
};
