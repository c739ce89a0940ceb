#pragma once
// Small text helpers of the sample service's file writers.
#include <string>
#include <vector>

namespace ov::authoring {

// Each line followed by CR LF.
std::string CrlfLines(const std::vector<std::string>& lines);
// The value unchanged; throws std::invalid_argument naming the field when it
// holds "|" or a line end.
std::string Field(const std::string& value, const char* name);
// prefix followed by exactly `digits` decimal digits.
bool IsCode(const std::string& code, const std::string& prefix, size_t digits);
// "%02d".
std::string TwoDigits(int n);

} // namespace ov::authoring
