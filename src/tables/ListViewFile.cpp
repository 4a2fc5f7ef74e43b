#include "tables/ListViewFile.h"

#include <algorithm>

#include "base/Cp1252.h"
#include "base/FileIo.h"
#include "base/Format.h"
#include "platform/Utf.h"

namespace tables {

namespace {

constexpr size_t kMaxCount = 0xFFFF;

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  uint32_t Unsigned(size_t bytes, const char* what) {
    const std::string_view raw = Take(bytes, what);
    uint32_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(raw[i]);
    return v;
  }
  std::string Text(const char* what) { return platform::Windows1252ToUtf8(Take(Unsigned(2, what), what)); }

 private:
  std::string_view Take(size_t count, const char* what) {
    if (data_.size() - pos_ < count)
      throw ListViewFileError(ListViewFileError::Kind::Other,
                              std::string("the file ends early, inside the ") + what + " at byte " +
                                  std::to_string(pos_));
    const std::string_view bytes = data_.substr(pos_, count);
    pos_ += count;
    return bytes;
  }
  std::string_view data_;
  size_t pos_ = kListViewSignature.size();
};

void PutUnsigned(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, std::string_view utf8) {
  std::string bytes = base::Utf8ToCp1252(utf8);
  if (bytes.size() > kMaxCount) bytes.resize(kMaxCount);
  PutUnsigned(out, static_cast<uint32_t>(bytes.size()), 2);
  out += bytes;
}

}  // namespace

std::vector<ListViewLine> ParseListViewFile(std::string_view data) {
  if (data.substr(0, kListViewSignature.size()) != kListViewSignature)
    throw ListViewFileError(ListViewFileError::Kind::NotListView, "not a list view file");
  Reader in(data);
  const uint32_t count = in.Unsigned(2, "line count");
  std::vector<ListViewLine> lines;
  lines.reserve(std::min<size_t>(count, data.size() / 8));  // a line takes at least 8 bytes
  for (uint32_t i = 0; i < count; ++i) {
    ListViewLine line;
    const uint32_t subItems = in.Unsigned(2, "sub-item count");
    line.imageIndex = static_cast<int32_t>(in.Unsigned(4, "image index"));
    line.caption = in.Text("caption");
    for (uint32_t j = 0; j < subItems; ++j) line.subItems.push_back(in.Text("sub-item"));
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string SerializeListViewFile(const std::vector<ListViewLine>& lines) {
  if (lines.size() > kMaxCount)
    throw ListViewFileError(ListViewFileError::Kind::Other,
                            "a list view file holds at most 65535 lines, the list has " + std::to_string(lines.size()));
  std::string out(kListViewSignature);
  PutUnsigned(out, static_cast<uint32_t>(lines.size()), 2);
  for (const ListViewLine& line : lines) {
    if (line.subItems.size() > kMaxCount)
      throw ListViewFileError(ListViewFileError::Kind::Other, "a line of a list view file holds at most 65535 sub-items");
    PutUnsigned(out, static_cast<uint32_t>(line.subItems.size()), 2);
    PutUnsigned(out, static_cast<uint32_t>(line.imageIndex), 4);
    PutText(out, line.caption);
    for (const std::string& item : line.subItems) PutText(out, item);
  }
  return out;
}

std::vector<ListViewLine> LoadListViewFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    throw ListViewFileError(ListViewFileError::Kind::Missing, base::Format(kListViewFileMissing, name.c_str()));
  std::string data;
  try {
    data = base::ReadWholeFile(path, kListViewFileLimit);
  } catch (const base::FileIoError& e) {
    throw ListViewFileError(ListViewFileError::Kind::Other, path.string() + ": " + e.what());
  }
  try {
    return ParseListViewFile(data);
  } catch (const ListViewFileError& e) {
    if (e.GetKind() == ListViewFileError::Kind::NotListView)
      throw ListViewFileError(e.GetKind(), base::Format(kNotAListViewFile, name.c_str()));
    throw ListViewFileError(e.GetKind(), path.string() + ": " + e.what());
  }
}

void SaveListViewFile(const std::vector<ListViewLine>& lines, const std::filesystem::path& path) {
  const std::string data = SerializeListViewFile(lines);
  try {
    base::AtomicFileWriter file(path);
    file.Stream().write(data.data(), static_cast<std::streamsize>(data.size()));
    file.Commit();
  } catch (const base::FileIoError& e) {
    throw ListViewFileError(ListViewFileError::Kind::Other, path.string() + ": " + e.what());
  }
}

}  // namespace tables
