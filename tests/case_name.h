// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

// Names each instance of a parameterised test after its case's name field, or after the names
// of the cases it combines, joined by _, so that a failure says which case failed.
template <typename Case>
std::string case_name(const Case& test_case) {
    return test_case.name;
}

template <typename Case>
std::string case_name(const Case* test_case) {
    return test_case->name;
}

template <typename First, typename... Cases>
std::string case_name(const std::tuple<First, Cases...>& cases) {
    return std::apply(
        [](const First& first, const auto&... each) {
            return (case_name(first) + ... + ("_" + case_name(each)));
        },
        cases);
}

struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return case_name(test.param);
    }
};
