// The name of each case of a parameterised test, shared by every test
// binary: the case's `name` field, which must be a valid and unique test
// name ([A-Za-z0-9_]). Header only, so that any test can use it.

#ifndef DOVRIN_TESTS_CASE_NAME_H_
#define DOVRIN_TESTS_CASE_NAME_H_

#include <gtest/gtest.h>

#include <string>

namespace dovrin::test {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace dovrin::test

#endif  // DOVRIN_TESTS_CASE_NAME_H_
