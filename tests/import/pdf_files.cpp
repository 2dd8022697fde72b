/*
 * Builds PDF files as text in memory and writes each out in one go. The nested page is a list of
 * object bodies whose places in the list fix their numbers; the general writer adds the numbering,
 * the cross reference table and the trailer.
 */
#include "pdf_files.h"

#include <cstdio>

#include "support/temp_folder.h"

namespace import_test {

void WritePdfObjects(const std::filesystem::path& path, const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it is the byte position where its "N 0 obj" begins.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    char line[24];
    // A table entry must be exactly 20 bytes, the space before the newline included.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  // /Size counts the free entry 0 as well, hence one more than the objects.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  test::WriteBytes(path, std::vector<uint8_t>(pdf.begin(), pdf.end()));
}

void WriteNestedFormsPdf(const std::filesystem::path& path) {
  constexpr int kLevels = 16;
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
      "/Contents 4 0 R /Resources << /XObject << /F" +
          std::to_string(kLevels) + " " + std::to_string(5 + kLevels) + " 0 R >> >> >>"};
  const auto stream = [](const std::string& dictionary, const std::string& content) {
    return "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" +
           content + "\nendstream";
  };
  objects.push_back(stream("", "/F" + std::to_string(kLevels) + " Do"));
  const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 200 200]";
  objects.push_back(stream(form, "0 0 0 rg 10 10 20 20 re f"));  // F0, object 5
  // Level n becomes object 5 + n and draws object 4 + n: level 1 is object 6 and draws F0, level
  // 16 is object 21, which the page names.
  for (int level = 1; level <= kLevels; ++level) {
    std::string content;
    for (int i = 0; i < 6; ++i) {
      content += "q 0.9 0 0 0.9 " + std::to_string(i * 3) + " " + std::to_string(i * 2) + " cm /F" +
                 std::to_string(level - 1) + " Do Q ";
    }
    objects.push_back(stream(form + " /Resources << /XObject << /F" + std::to_string(level - 1) +
                                 " " + std::to_string(4 + level) + " 0 R >> >>",
                             content));
  }
  WritePdfObjects(path, objects);
}

}  // namespace import_test
