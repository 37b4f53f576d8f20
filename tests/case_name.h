// Test support: readable names for the cases of a parameterised test.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace salon_test {

/// The case's description as a test name: "re-armed before it is due: counts again" becomes
/// "ReArmedBeforeItIsDue". Only the words before the first ':' or '(' count; every other character
/// than a letter or a digit starts a new word, since a test name may hold letters, digits and '_'.
inline std::string caseName(const char* what) {
    std::string name;
    bool wordStart = true;
    for (const char* p = what; *p && *p != ':' && *p != '('; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            wordStart = *p != '\'';
            continue;
        }
        name += static_cast<char>(wordStart ? std::toupper(c) : c);
        wordStart = false;
    }
    return name;
}

/// Name generator for INSTANTIATE_TEST_SUITE_P over cases that carry a `what`.
struct NameByWhat {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what);
    }
};

} // namespace salon_test
