// PDF files written by hand, object by object, for the tests that need a page of a given build.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace import_test {

// A PDF file of these objects (numbered from 1, the first the catalogue), with its cross
// reference table.
void WritePdfObjects(const std::filesystem::path& path, const std::vector<std::string>& objects);
// A page of a few kilobytes that renders for hours: sixteen forms, each drawing the one below six
// times (6^16 drawings of a square).
void WriteNestedFormsPdf(const std::filesystem::path& path);

}  // namespace import_test
