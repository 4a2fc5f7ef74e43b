#include "tables/TableFile.h"

#include <array>
#include <sstream>

#include "base/Cp1252.h"
#include "platform/Utf.h"
#include "tables/DataTable.h"
#include "tables/ExtendedFloat.h"
#include "tables/TableFileReader.h"

namespace tables {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// --- Writing ---

class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 1024); }
  ~Writer() = default;

  void Raw(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kChunk) Flush();
  }
  void Tag(StreamTag tag) { buffer_ += static_cast<char>(tag); }
  void Int(int32_t v) {
    if (v >= -128 && v <= 127) {
      Tag(StreamTag::Int8);
      Little(static_cast<uint32_t>(v), 1);
    } else if (v >= -32768 && v <= 32767) {
      Tag(StreamTag::Int16);
      Little(static_cast<uint32_t>(v), 2);
    } else {
      Tag(StreamTag::Int32);
      Little(static_cast<uint32_t>(v), 4);
    }
  }
  void Bool(bool v) { Tag(v ? StreamTag::True : StreamTag::False); }
  void Text(std::string_view text) {
    std::string repaired;
    if (!IsAscii(text) && !platform::IsValidUtf8(text)) {
      repaired = base::RepairUtf8(text);  // the stream's UTF-8 must be well-formed to be read back
      text = repaired;
    }
    if (IsAscii(text) && text.size() <= 255) {
      Tag(StreamTag::String);
      Little(static_cast<uint32_t>(text.size()), 1);
    } else {
      Tag(IsAscii(text) ? StreamTag::LString : StreamTag::Utf8String);
      Little(static_cast<uint32_t>(text.size()), 4);
    }
    Raw(text);
  }
  void Extended(double v) {
    Tag(StreamTag::Extended);
    const auto bytes = EncodeExtended(v);
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  void Little(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) buffer_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::ostream& out_;
  std::string buffer_;
};

// Readers ignore it; grids of other programs size columns by it.
int32_t DisplayWidth(const Field& f) { return f.type == FieldType::String ? f.size : 10; }

// Every row the reader gives, with the progress in percent below 100 as it changes.
TableFileContents ReadAll(TableFileReader& reader, const ProgressFunction& progress) {
  TableFileContents contents;
  contents.version = reader.Version();
  contents.fileFields = reader.FileFields();
  int lastPercent = -1;
  while (auto row = reader.Next()) {
    contents.rows.push_back(std::move(*row));
    if (progress) {
      const int percent = reader.Percent();
      if (percent != lastPercent && percent < 100) progress(percent);
      lastPercent = percent;
    }
  }
  return contents;
}

}  // namespace

TableFileContents ParseTableFile(std::string_view data, const std::vector<Field>* fields,
                                 const ProgressFunction& progress) {
  TableFileReader reader(data, fields);
  return ReadAll(reader, progress);
}

void WriteTableFile(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows,
                    const ProgressFunction& progress) {
  Writer w(out);
  w.Raw(kTableFileSignature);
  w.Int(kTableFileVersion);

  w.Tag(StreamTag::List);
  for (const Field& f : fields) {
    w.Text(f.name);
    w.Text(FieldTypeName(f.type));
    w.Int(f.type == FieldType::String ? f.size : 0);
    w.Text(f.label);
    w.Text("");  // edit mask
    w.Int(DisplayWidth(f));
    w.Bool(false);  // required
    w.Bool(false);  // read-only
    w.Text("Data");
    w.Text("");  // default expression
  }
  w.Tag(StreamTag::EndOfList);

  w.Tag(StreamTag::List);  // index definitions: none
  w.Tag(StreamTag::EndOfList);

  w.Tag(StreamTag::List);
  int lastPercent = -1;
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    w.Tag(StreamTag::List);
    w.Int(0);  // record status
    for (size_t i = 0; i < fields.size(); ++i) {
      const ValueKind kind = row.KindAt(i);
      w.Bool(kind == ValueKind::Null);
      switch (kind) {
        case ValueKind::Null:
          break;
        case ValueKind::Integer:
          w.Int(row.Int(i));
          break;
        case ValueKind::Boolean:
          w.Bool(row.Bool(i));
          break;
        case ValueKind::Date:
          w.Extended(row.Date(i).days);
          break;
        case ValueKind::Text:
          w.Text(row.Text(i));
          break;
      }
    }
    w.Tag(StreamTag::EndOfList);
    if (progress) {
      const int percent = static_cast<int>((r + 1) * 100 / rows.size());
      if (percent != lastPercent && percent < 100) progress(percent);
      lastPercent = percent;
    }
  }
  w.Tag(StreamTag::EndOfList);
  w.Flush();
}

std::string SerializeTableFile(const std::vector<Field>& fields, const std::vector<Row>& rows) {
  std::ostringstream out;
  WriteTableFile(out, fields, rows);
  return std::move(out).str();
}

TableFileContents ReadTableFile(const std::filesystem::path& path, const std::vector<Field>* fields,
                                const ProgressFunction& progress) {
  TableFileReader reader(path, fields, kTableFileLimit);
  return ReadAll(reader, progress);
}

void LoadTableFile(DataTable& table, const std::filesystem::path& path) {
  TableFileContents contents =
      ReadTableFile(path, &table.Fields(), [&](int percent) { table.ReportProgress(percent, BulkKind::Load); });
  try {
    table.AppendLoaded(std::move(contents.rows));
  } catch (const TableError& e) {
    throw TableFileError(path, e.what());
  }
}

void SaveTableFile(DataTable& table, const std::filesystem::path& path, base::FileAccess access) {
  SaveTableFile(
      table.Fields(), table.Rows(), path, [&](int percent) { table.ReportProgress(percent, BulkKind::Save); }, access);
  table.ReportProgress(100, BulkKind::Save);
}

void SaveTableFile(const std::vector<Field>& fields, const std::vector<Row>& rows, const std::filesystem::path& path,
                   const ProgressFunction& progress, base::FileAccess access) {
  try {
    base::AtomicFileWriter file(path, access);
    WriteTableFile(file.Stream(), fields, rows, progress);
    file.Commit();
  } catch (const base::FileIoError& e) {
    throw TableFileError(path, e.what());
  }
}

}  // namespace tables
