#pragma once

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {

// Names each case of a parameterized suite after the `name` field of its row.
struct CaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& testCase) const {
        return std::string(testCase.param.name);
    }
};

}  // namespace corvane::test
