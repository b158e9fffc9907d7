/*
 * Builds .xlsx packages in memory so that tests need no fixture files. The XML makers each return
 * one part as text, workbook_package puts those parts under matching paths, and zip_package turns
 * the list into zip bytes. Sheet numbers tie the parts together: sheet N is rIdN in the workbook,
 * rIdN in its relationships and sheetN.xml in the package, so a change to one place must be made
 * in all three. claim_unpacked_size then edits finished bytes, for tests in which a header and its
 * data disagree.
 */
#pragma once
// Test helper: a zip package built in memory from (part path, content) pairs, the way
// a spreadsheet program stores a workbook, and small XML makers for its usual parts.

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tolvar::xlsx::testing {

struct Part {
  std::string path;
  std::string content;
};

// Deflated parts (stored when `store` is set), in the order given.
inline std::vector<std::uint8_t> zip_package(const std::vector<Part>& parts, bool store = false) {
  zip_error_t error;
  zip_error_init(&error);
  // A null buffer of length zero makes an empty source that grows as libzip writes to it.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw std::runtime_error("zip buffer");
  // The opened archive takes over one reference to the buffer and drops it in zip_close. This
  // extra reference keeps the written bytes readable afterwards, and zip_source_free below
  // releases it.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip open");
  for (const Part& part : parts) {
    // The last argument 0 leaves the content owned by the caller. libzip reads it only in
    // zip_close, so `parts` must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
    // Without the overwrite flag a second part with the same path is refused, so a duplicate in
    // `parts` ends in the exception below.
    const zip_int64_t index = zip_file_add(archive, part.path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip add " + part.path);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
  }
  // Compression and writing happen here; before this call the buffer holds no package.
  if (zip_close(archive) != 0) throw std::runtime_error("zip close");
  zip_source_open(buffer);
  // Seeking to the end and asking for the position gives the length, then the second seek returns
  // to the start for the read.
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// Rewrites the unpacked size that the local and the central header give for `path`
// (a package made by zip_package), so that the headers lie about it.
inline void claim_unpacked_size(std::vector<std::uint8_t>& bytes, const std::string& path, std::uint32_t size) {
  // Zip headers are little-endian: size 0x01020304 is written as 04 03 02 01.
  const auto put32 = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
  };
  int patched = 0;
  // The central header has 46 fixed bytes before the name and the local one 30, so this bound
  // keeps both name comparisons inside the buffer.
  for (std::size_t at = 0; at + 46 + path.size() <= bytes.size(); ++at) {
    if (bytes[at] != 0x50 || bytes[at + 1] != 0x4B) continue;
    // In a local header the name starts at offset 30 and the unpacked size at 22. Only path.size()
    // bytes are compared, so `path` must not be the beginning of another part's path.
    if (bytes[at + 2] == 0x03 && bytes[at + 3] == 0x04 && std::memcmp(&bytes[at + 30], path.data(), path.size()) == 0) {
      put32(at + 22);
      ++patched;
    } else if (bytes[at + 2] == 0x01 && bytes[at + 3] == 0x02 &&
               std::memcmp(&bytes[at + 46], path.data(), path.size()) == 0) {
      // The central header carries more fields in front, which moves the size to 24 and the name
      // to 46.
      put32(at + 24);
      ++patched;
    }
  }
  // One local and one central header must have matched. The bytes may already be changed when this
  // throws.
  if (patched != 2) throw std::runtime_error("headers of " + path + " not found");
}

// Types are given by file extension alone, with no entry for a single part, so the text fits any
// number of sheets.
inline const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";

// The target must stay equal to the path under which workbook_package stores the workbook part.
inline const char* kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// A workbook part listing `sheets` (names) as rId1.., with the 1904 flag when asked.
inline std::string workbook_xml(const std::vector<std::string>& sheets, bool date1904 = false) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
  xml += date1904 ? R"(<workbookPr date1904="true"/>)" : "<workbookPr/>";
  xml += "<sheets>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // Names go into the attribute as they are, so a name with & or a quote must arrive escaped.
    // The first sheet, i = 0, gets sheetId 1 and rId1.
    xml += R"(<sheet name=")" + sheets[i] + R"(" sheetId=")" + std::to_string(i + 1) + R"(" r:id="rId)" +
           std::to_string(i + 1) + R"("/>)";
  }
  return xml + "</sheets></workbook>";
}

// Workbook relationships: the sheets as rId1.. at worksheets/sheetN.xml, then styles
// and shared strings.
inline std::string workbook_rels(std::size_t sheets) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (std::size_t i = 1; i <= sheets; ++i) {
    xml += R"(<Relationship Id="rId)" + std::to_string(i) +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
           std::to_string(i) + R"(.xml"/>)";
  }
  // The ids rIdS and rIdT lie outside the numbered series, so they cannot collide with a sheet's
  // id however many sheets there are.
  xml += R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  xml += R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
  return xml + "</Relationships>";
}

// A styles part with the custom formats (id, code) and one cell format per entry of
// `cell_formats` (number format ids); cell format 0 should be General (0).
inline std::string styles_xml(const std::vector<std::pair<int, std::string>>& custom, const std::vector<int>& cell_formats) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  // The numFmts element is left out altogether when there are no custom formats.
  if (!custom.empty()) {
    xml += R"(<numFmts count=")" + std::to_string(custom.size()) + R"(">)";
    for (const auto& [id, code] : custom) {
      xml += R"(<numFmt numFmtId=")" + std::to_string(id) + R"(" formatCode=")" + code + R"("/>)";
    }
    xml += "</numFmts>";
  }
  xml += R"(<cellXfs count=")" + std::to_string(cell_formats.size()) + R"(">)";
  // A cell's s attribute is a position in this list: with cell_formats {0, 14}, s="1" selects
  // number format 14.
  for (int id : cell_formats) xml += R"(<xf numFmtId=")" + std::to_string(id) + R"(" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>)";
  return xml + "</cellXfs></styleSheet>";
}

// Cells refer to these strings by position from 0. The text is inserted unescaped, and xml:space
// keeps blanks at its ends.
inline std::string shared_strings_xml(const std::vector<std::string>& strings) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  for (const std::string& s : strings) xml += "<si><t xml:space=\"preserve\">" + s + "</t></si>";
  return xml + "</sst>";
}

// A worksheet part around the given <row> elements.
inline std::string sheet_xml(const std::string& rows) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
         rows + "</sheetData></worksheet>";
}

// A whole package: one sheet per entry of `sheet_rows`, with styles and strings.
inline std::vector<std::uint8_t> workbook_package(const std::vector<std::string>& sheet_rows,
                                                  const std::vector<std::string>& strings = {},
                                                  const std::string& styles = styles_xml({}, {0}),
                                                  bool date1904 = false) {
  // Sheets are named Sheet1, Sheet2 and so on, in the order of `sheet_rows`.
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= sheet_rows.size(); ++i) names.push_back("Sheet" + std::to_string(i));
  std::vector<Part> parts = {{"[Content_Types].xml", kContentTypes},
                             {"_rels/.rels", kPackageRels},
                             {"xl/workbook.xml", workbook_xml(names, date1904)},
                             {"xl/_rels/workbook.xml.rels", workbook_rels(sheet_rows.size())},
                             {"xl/styles.xml", styles},
                             {"xl/sharedStrings.xml", shared_strings_xml(strings)}};
  for (std::size_t i = 0; i < sheet_rows.size(); ++i) {
    // Relationship targets are relative to xl/, so worksheets/sheet1.xml there is
    // xl/worksheets/sheet1.xml here.
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheet_xml(sheet_rows[i])});
  }
  return zip_package(parts);
}

}  // namespace tolvar::xlsx::testing
