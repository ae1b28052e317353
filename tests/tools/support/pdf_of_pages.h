// Small PDF documents made in a test: square pages, one content stream each.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A PDF of pages of side x side points, one content stream each, with the
// cross-reference offsets it needs. Its page tree claims claimedPages pages
// (by default as many as it has).
inline std::string PdfOfPages(int side, const std::vector<std::string>& contents, size_t claimedPages = 0) {
  const size_t pages = contents.size();
  std::string kids;
  for (size_t i = 0; i < pages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(claimedPages != 0 ? claimedPages : pages) + " >>",
  };
  for (size_t i = 0; i < pages; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(side) + " " +
                      std::to_string(side) + "] /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" + contents[i] +
                      "\nendstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t i = 0; i < objects.size(); ++i) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xrefOffset = pdf.size();
  return pdf + xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xrefOffset) + "\n%%EOF\n";
}
