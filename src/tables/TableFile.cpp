#include "tables/TableFile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "base/Cp1252.h"
#include "base/Format.h"
#include "platform/Utf.h"
#include "tables/DataTable.h"
#include "tables/ExtendedFloat.h"

namespace tables {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Where the reader is, for messages; turned into text only when something is wrong.
struct What {
  const char* item;
  size_t field = 0;   // 1-based; 0: not inside a field
  size_t record = 0;  // 1-based; 0: not inside a record
  std::string Describe() const {
    std::string text = item;
    if (field) text += " of field " + std::to_string(field);
    if (record) text += " in record " + std::to_string(record);
    return text;
  }
};

// A value as the stream holds it.
struct StreamValue {
  ValueKind kind = ValueKind::Null;
  int32_t integer = 0;
  bool flag = false;
  double number = 0;
  std::string_view text;  // into the data, or into a scratch string
};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }

  [[noreturn]] void Fail(const std::string& problem) const { throw TableFileError(problem); }

  void ExpectSignature() {
    if (data_.substr(0, kTableFileSignature.size()) != kTableFileSignature)
      Fail("not a table file (it does not start with \"" + std::string(kTableFileSignature) + "\")");
    pos_ = kTableFileSignature.size();
  }

  int32_t ReadInt(const What& what) {
    const size_t at = pos_;
    const auto tag = static_cast<StreamTag>(Byte(what));
    switch (tag) {
      case StreamTag::Int8:
        return static_cast<int8_t>(Byte(what));
      case StreamTag::Int16:
        return static_cast<int16_t>(Unsigned(2, what));
      case StreamTag::Int32:
        return static_cast<int32_t>(Unsigned(4, what));
      default:
        WrongTag(at, what);
    }
  }

  bool ReadBool(const What& what) {
    const size_t at = pos_;
    const auto tag = static_cast<StreamTag>(Byte(what));
    if (tag == StreamTag::True) return true;
    if (tag == StreamTag::False) return false;
    WrongTag(at, what);
  }

  // Text as UTF-8; `scratch` holds it when it had to be converted.
  std::string_view ReadText(const What& what, std::string& scratch) {
    const size_t at = pos_;
    const auto tag = static_cast<StreamTag>(Byte(what));
    if (tag != StreamTag::String && tag != StreamTag::LString && tag != StreamTag::Utf8String) WrongTag(at, what);
    return TextAfterTag(tag, what, scratch);
  }

  std::string ReadString(const What& what) {
    std::string scratch;
    return std::string(ReadText(what, scratch));
  }

  void ExpectList(const What& what) {
    const size_t at = pos_;
    if (static_cast<StreamTag>(Byte(what)) != StreamTag::List) WrongTag(at, what);
  }

  // True (and past it) when the next value is the end of a list.
  bool AtEndOfList(const What& what) {
    if (pos_ >= data_.size()) Fail("the file ends early, inside the " + what.Describe());
    if (static_cast<StreamTag>(data_[pos_]) != StreamTag::EndOfList) return false;
    ++pos_;
    return true;
  }

  StreamValue ReadValue(const What& what, std::string& scratch) {
    const size_t at = pos_;
    const auto tag = static_cast<StreamTag>(Byte(what));
    StreamValue v;
    switch (tag) {
      case StreamTag::Int8:
      case StreamTag::Int16:
      case StreamTag::Int32:
        pos_ = at;
        v.kind = ValueKind::Integer;
        v.integer = ReadInt(what);
        return v;
      case StreamTag::False:
      case StreamTag::True:
        v.kind = ValueKind::Boolean;
        v.flag = tag == StreamTag::True;
        return v;
      case StreamTag::Extended: {
        const std::string_view bytes = Take(10, what);
        std::array<uint8_t, 10> raw;
        std::memcpy(raw.data(), bytes.data(), 10);
        v.kind = ValueKind::Date;
        v.number = DecodeExtended(raw);
        return v;
      }
      case StreamTag::String:
      case StreamTag::LString:
      case StreamTag::Utf8String:
        v.kind = ValueKind::Text;
        v.text = TextAfterTag(tag, what, scratch);
        return v;
      default:
        WrongTag(at, what);
    }
  }

 private:
  uint8_t Byte(const What& what) {
    if (pos_ >= data_.size()) Fail("the file ends early, inside the " + what.Describe());
    return static_cast<uint8_t>(data_[pos_++]);
  }

  uint32_t Unsigned(size_t bytes, const What& what) {
    const std::string_view raw = Take(bytes, what);
    uint32_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(raw[i]);
    return v;
  }

  std::string_view Take(size_t count, const What& what) {
    if (data_.size() - pos_ < count)
      Fail("the file ends early, inside the " + what.Describe() + " (" + std::to_string(count) + " bytes needed at byte " +
           std::to_string(pos_) + ", " + std::to_string(data_.size() - pos_) + " left)");
    const std::string_view bytes = data_.substr(pos_, count);
    pos_ += count;
    return bytes;
  }

  std::string_view TextAfterTag(StreamTag tag, const What& what, std::string& scratch) {
    const size_t length = tag == StreamTag::String ? Byte(what) : Unsigned(4, what);
    const size_t at = pos_;
    const std::string_view bytes = Take(length, what);
    if (tag == StreamTag::Utf8String) {
      if (!platform::IsValidUtf8(bytes)) Fail("the " + what.Describe() + " at byte " + std::to_string(at) + " is not valid UTF-8 text");
      return bytes;
    }
    if (IsAscii(bytes)) return bytes;
    scratch = platform::Windows1252ToUtf8(bytes);
    return scratch;
  }

  [[noreturn]] void WrongTag(size_t at, const What& what) const {
    Fail("unexpected value (tag " + std::to_string(static_cast<uint8_t>(data_[at])) + ") at byte " +
         std::to_string(at) + " where the " + what.Describe() + " should be");
  }

  std::string_view data_;
  size_t pos_ = 0;
};

// The value a record holds for a field, as the field keeps it; a date of 0 is empty.
ValueRef ForField(const StreamValue& v, const Field& field, size_t record, Reader& reader) {
  const ValueKind wanted = KindOf(field.type);
  if (wanted == ValueKind::Date && (v.kind == ValueKind::Date || v.kind == ValueKind::Integer)) {
    const double days = v.kind == ValueKind::Date ? v.number : v.integer;
    if (!std::isfinite(days))
      reader.Fail("record " + std::to_string(record) + " holds an invalid date in the field \"" + field.name + "\"");
    if (days == 0) return {};
    return base::DateTime{days};
  }
  if (v.kind != wanted)
    reader.Fail("record " + std::to_string(record) + " holds a " + std::string(KindName(v.kind)) +
                " value where the field \"" + field.name + "\" (" + std::string(FieldTypeName(field.type)) +
                ") is");
  switch (v.kind) {
    case ValueKind::Integer:
      return v.integer;
    case ValueKind::Boolean:
      return v.flag;
    case ValueKind::Text:
      return v.text;
    case ValueKind::Date:
    case ValueKind::Null:
      break;
  }
  return {};
}

std::vector<Field> ReadFieldDefinitions(Reader& in) {
  std::vector<Field> fields;
  in.ExpectList({"list of field definitions"});
  while (!in.AtEndOfList({"list of field definitions"})) {
    const size_t n = fields.size() + 1;
    Field f;
    f.name = in.ReadString({"name", n});
    const std::string typeName = in.ReadString({"type", n});
    const auto type = FieldTypeFromName(typeName);
    if (!type) in.Fail(base::Format(kUnknownFieldType, typeName.c_str()));
    f.type = *type;
    f.size = in.ReadInt({"size", n});
    f.label = in.ReadString({"display label", n});
    in.ReadString({"edit mask", n});
    in.ReadInt({"display width", n});
    in.ReadBool({"\"required\" flag", n});
    in.ReadBool({"\"read-only\" flag", n});
    in.ReadString({"kind", n});
    in.ReadString({"default expression", n});
    fields.push_back(std::move(f));
  }
  return fields;
}

void SkipIndexDefinitions(Reader& in) {
  in.ExpectList({"list of index definitions"});
  while (!in.AtEndOfList({"list of index definitions"})) {
    const What what{"index definition"};
    for (int i = 0; i < 3; ++i) in.ReadString(what);  // name, fields, display name
    for (int i = 0; i < 4; ++i) in.ReadBool(what);    // descending, case-insensitive, non-maintained, unique
  }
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

}  // namespace

TableFileContents ParseTableFile(std::string_view data, const std::vector<Field>* fields,
                                 const ProgressFunction& progress) {
  Reader in(data);
  TableFileContents contents;
  in.ExpectSignature();
  contents.version = in.ReadInt({"format version"});
  contents.fileFields = ReadFieldDefinitions(in);
  SkipIndexDefinitions(in);

  std::vector<Field> ownFields;
  if (!fields) {
    ownFields = contents.fileFields;
    for (Field& f : ownFields)
      if (f.type == FieldType::String) f.type = FieldType::Memo;  // show what is stored, uncut
    fields = &ownFields;
  }
  const size_t stored = contents.fileFields.size();
  std::vector<ValueRef> refs(fields->size());
  std::vector<std::string> scratch(stored);

  int lastPercent = -1;
  in.ExpectList({"list of records"});
  for (size_t record = 1; !in.AtEndOfList({"list of records"}); ++record) {
    in.ExpectList({"record", 0, record});
    in.ReadInt({"record status", 0, record});
    std::fill(refs.begin(), refs.end(), ValueRef());
    size_t k = 0;
    while (!in.AtEndOfList({"record", 0, record})) {
      if (k == stored)
        in.Fail("record " + std::to_string(record) + " holds more values than the file defines fields (" +
                std::to_string(stored) + ")");
      if (!in.ReadBool({"\"is empty\" flag", k + 1, record})) {
        const StreamValue v = in.ReadValue({"value", k + 1, record}, scratch[k]);
        if (k < refs.size()) refs[k] = ForField(v, (*fields)[k], record, in);
      }
      ++k;
    }
    if (k != stored)
      in.Fail("record " + std::to_string(record) + " holds " + std::to_string(k) + " values, but the file defines " +
              std::to_string(stored) + " fields");
    contents.rows.push_back(Row::Build(*fields, refs));
    if (progress && !data.empty()) {
      const int percent = static_cast<int>(in.Position() * 100 / data.size());
      if (percent != lastPercent && percent < 100) progress(percent);
      lastPercent = percent;
    }
  }
  return contents;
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
  try {
    return ParseTableFile(base::ReadWholeFile(path, kTableFileLimit), fields, progress);
  } catch (const TableFileError& e) {
    throw TableFileError(path, e.Problem());
  } catch (const base::FileIoError& e) {
    throw TableFileError(path, e.what());
  } catch (const TableError& e) {
    throw TableFileError(path, e.what());
  }
}

void LoadTableFile(DataTable& table, const std::filesystem::path& path) {
  try {
    const std::string data = base::ReadWholeFile(path, kTableFileLimit);
    TableFileContents contents =
        ParseTableFile(data, &table.Fields(), [&](int percent) { table.ReportProgress(percent, BulkKind::Load); });
    table.AppendLoaded(std::move(contents.rows));
  } catch (const TableFileError& e) {
    throw TableFileError(path, e.Problem());
  } catch (const base::FileIoError& e) {
    throw TableFileError(path, e.what());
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
