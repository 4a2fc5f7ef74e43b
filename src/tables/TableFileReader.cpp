#include "tables/TableFileReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/Format.h"
#include "platform/InputFile.h"
#include "platform/Utf.h"
#include "tables/ExtendedFloat.h"
#include "tables/TableFile.h"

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

}  // namespace

// The tagged values of the file, from memory or from the file a piece at a time. From
// memory, text is handed out as views into the data; from a file, every text goes through
// its scratch string, so the buffer may move on and only the bytes not yet read are kept.
class TableFileReader::Stream {
 public:
  explicit Stream(std::string_view data) : data_(data), size_(data.size()) {}
  Stream(const std::filesystem::path& path, const base::InputLimit& limit)
      : file_(std::make_unique<platform::InputFile>(path, limit)), size_(file_->Size()) {}

  uint64_t Position() const { return base_ + pos_; }
  uint64_t Size() const { return size_; }

  [[noreturn]] void Fail(const std::string& problem) const { throw TableFileError(problem); }

  void ExpectSignature() {
    const size_t have = Available(kTableFileSignature.size());
    if (data_.substr(pos_, std::min(have, kTableFileSignature.size())) != kTableFileSignature)
      Fail("not a table file (it does not start with \"" + std::string(kTableFileSignature) + "\")");
    pos_ += kTableFileSignature.size();
  }

  int32_t ReadInt(const What& what) {
    const uint64_t at = Position();
    const uint8_t tag = Byte(what);
    return IntAfterTag(at, tag, what);
  }

  bool ReadBool(const What& what) {
    const uint64_t at = Position();
    const uint8_t tag = Byte(what);
    if (tag == static_cast<uint8_t>(StreamTag::True)) return true;
    if (tag == static_cast<uint8_t>(StreamTag::False)) return false;
    WrongTag(at, tag, what);
  }

  // Text as UTF-8; `scratch` holds it when it had to be converted or copied.
  std::string_view ReadText(const What& what, std::string& scratch) {
    const uint64_t at = Position();
    const uint8_t tag = Byte(what);
    if (!IsText(tag)) WrongTag(at, tag, what);
    return TextAfterTag(static_cast<StreamTag>(tag), what, scratch);
  }

  std::string ReadString(const What& what) {
    std::string scratch;
    return std::string(ReadText(what, scratch));
  }

  void ExpectList(const What& what) {
    const uint64_t at = Position();
    const uint8_t tag = Byte(what);
    if (tag != static_cast<uint8_t>(StreamTag::List)) WrongTag(at, tag, what);
  }

  // True (and past it) when the next value is the end of a list.
  bool AtEndOfList(const What& what) {
    if (Available(1) == 0) Fail("the file ends early, inside the " + what.Describe());
    if (static_cast<StreamTag>(data_[pos_]) != StreamTag::EndOfList) return false;
    ++pos_;
    return true;
  }

  StreamValue ReadValue(const What& what, std::string& scratch) {
    const uint64_t at = Position();
    const uint8_t tag = Byte(what);
    StreamValue v;
    switch (static_cast<StreamTag>(tag)) {
      case StreamTag::Int8:
      case StreamTag::Int16:
      case StreamTag::Int32:
        v.kind = ValueKind::Integer;
        v.integer = IntAfterTag(at, tag, what);
        return v;
      case StreamTag::False:
      case StreamTag::True:
        v.kind = ValueKind::Boolean;
        v.flag = tag == static_cast<uint8_t>(StreamTag::True);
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
        v.text = TextAfterTag(static_cast<StreamTag>(tag), what, scratch);
        return v;
      default:
        WrongTag(at, tag, what);
    }
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 16;

  static bool IsText(uint8_t tag) {
    const auto t = static_cast<StreamTag>(tag);
    return t == StreamTag::String || t == StreamTag::LString || t == StreamTag::Utf8String;
  }

  // How many of the next `count` bytes there are, reading them in when they are in the file.
  size_t Available(size_t count) {
    if (data_.size() - pos_ >= count || !file_) return data_.size() - pos_;
    const uint64_t left = size_ > Position() ? size_ - Position() : 0;
    if (count > left) return static_cast<size_t>(left);  // the file ends before them: no use reading
    if (count > kTableFileLimit.maxBytes)
      Fail(std::string("a value at byte ") + std::to_string(Position()) + " is larger than " + kTableFileLimit.what +
           " can be");
    buffer_.erase(0, pos_);  // nothing handed out looks into the buffer
    base_ += pos_;
    pos_ = 0;
    size_t have = buffer_.size();
    buffer_.resize(std::max(count, have + kChunk));
    while (have < count) {
      const size_t got = file_->Read(buffer_.data() + have, buffer_.size() - have);
      if (got == 0) break;
      have += got;
    }
    buffer_.resize(have);
    data_ = buffer_;
    return std::min(count, have);
  }

  uint8_t Byte(const What& what) {
    if (Available(1) == 0) Fail("the file ends early, inside the " + what.Describe());
    return static_cast<uint8_t>(data_[pos_++]);
  }

  uint32_t Unsigned(size_t bytes, const What& what) {
    const std::string_view raw = Take(bytes, what);
    uint32_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(raw[i]);
    return v;
  }

  int32_t IntAfterTag(uint64_t at, uint8_t tag, const What& what) {
    switch (static_cast<StreamTag>(tag)) {
      case StreamTag::Int8:
        return static_cast<int8_t>(Byte(what));
      case StreamTag::Int16:
        return static_cast<int16_t>(Unsigned(2, what));
      case StreamTag::Int32:
        return static_cast<int32_t>(Unsigned(4, what));
      default:
        WrongTag(at, tag, what);
    }
  }

  // The next `count` bytes: valid until the next read.
  std::string_view Take(size_t count, const What& what) {
    if (const size_t have = Available(count); have < count)
      Fail("the file ends early, inside the " + what.Describe() + " (" + std::to_string(count) + " bytes needed at byte " +
           std::to_string(Position()) + ", " + std::to_string(have) + " left)");
    const std::string_view bytes = data_.substr(pos_, count);
    pos_ += count;
    return bytes;
  }

  std::string_view TextAfterTag(StreamTag tag, const What& what, std::string& scratch) {
    const size_t length = tag == StreamTag::String ? Byte(what) : Unsigned(4, what);
    const uint64_t at = Position();
    const std::string_view bytes = Take(length, what);
    if (tag == StreamTag::Utf8String) {
      if (!platform::IsValidUtf8(bytes)) Fail("the " + what.Describe() + " at byte " + std::to_string(at) + " is not valid UTF-8 text");
    } else if (!IsAscii(bytes)) {
      scratch = platform::Windows1252ToUtf8(bytes);
      return scratch;
    }
    if (!file_) return bytes;
    scratch.assign(bytes);
    return scratch;
  }

  [[noreturn]] void WrongTag(uint64_t at, uint8_t tag, const What& what) const {
    Fail("unexpected value (tag " + std::to_string(tag) + ") at byte " + std::to_string(at) + " where the " +
         what.Describe() + " should be");
  }

  std::unique_ptr<platform::InputFile> file_;  // null when reading memory
  std::string buffer_;                          // what was read of the file and not yet used
  std::string_view data_;                       // the bytes at hand: the memory, or the buffer
  size_t pos_ = 0;                              // in data_
  uint64_t base_ = 0;                           // the file position of data_'s first byte
  uint64_t size_ = 0;
};

namespace {

using Stream = TableFileReader::Stream;

// The value a record holds for a field, as the field keeps it; a date of 0 is empty.
ValueRef ForField(const StreamValue& v, const Field& field, size_t record, const Stream& in) {
  const ValueKind wanted = KindOf(field.type);
  if (wanted == ValueKind::Date && (v.kind == ValueKind::Date || v.kind == ValueKind::Integer)) {
    const double days = v.kind == ValueKind::Date ? v.number : v.integer;
    if (!std::isfinite(days))
      in.Fail("record " + std::to_string(record) + " holds an invalid date in the field \"" + field.name + "\"");
    if (days == 0) return {};
    return base::DateTime{days};
  }
  if (v.kind != wanted)
    in.Fail("record " + std::to_string(record) + " holds a " + std::string(KindName(v.kind)) +
            " value where the field \"" + field.name + "\" (" + std::string(FieldTypeName(field.type)) + ") is");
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

std::vector<Field> ReadFieldDefinitions(Stream& in) {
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

void SkipIndexDefinitions(Stream& in) {
  in.ExpectList({"list of index definitions"});
  while (!in.AtEndOfList({"list of index definitions"})) {
    const What what{"index definition"};
    for (int i = 0; i < 3; ++i) in.ReadString(what);  // name, fields, display name
    for (int i = 0; i < 4; ++i) in.ReadBool(what);    // descending, case-insensitive, non-maintained, unique
  }
}

}  // namespace

template <typename F>
void TableFileReader::Guarded(F&& read) {
  try {
    read();
  } catch (const TableFileError& e) {
    Failed(e.Problem());
  } catch (const base::FileIoError& e) {
    Failed(e.what());
  } catch (const TableError& e) {
    Failed(e.what());
  }
}

TableFileReader::TableFileReader(const std::filesystem::path& path, const std::vector<Field>* fields,
                                 const base::InputLimit& limit)
    : path_(path) {
  Guarded([&] { in_ = std::make_unique<Stream>(path, limit); });
  ReadHeader(fields);
}

TableFileReader::TableFileReader(std::string_view data, const std::vector<Field>* fields)
    : in_(std::make_unique<Stream>(data)) {
  ReadHeader(fields);
}

TableFileReader::~TableFileReader() = default;

void TableFileReader::ReadHeader(const std::vector<Field>* fields) {
  Guarded([&] {
    in_->ExpectSignature();
    version_ = in_->ReadInt({"format version"});
    fileFields_ = ReadFieldDefinitions(*in_);
    SkipIndexDefinitions(*in_);
    in_->ExpectList({"list of records"});
  });
  if (!fields) {
    ownFields_ = fileFields_;
    for (Field& f : ownFields_)
      if (f.type == FieldType::String) f.type = FieldType::Memo;  // show what is stored, uncut
    fields = &ownFields_;
  }
  rowFields_ = fields;
  refs_.resize(rowFields_->size());
  scratch_.resize(fileFields_.size());
}

std::optional<Row> TableFileReader::Next() {
  if (done_) return std::nullopt;
  std::optional<Row> row;
  Guarded([&] {
    Stream& in = *in_;
    if (in.AtEndOfList({"list of records"})) {
      done_ = true;
      return;
    }
    const size_t record = ++record_;
    in.ExpectList({"record", 0, record});
    in.ReadInt({"record status", 0, record});
    std::fill(refs_.begin(), refs_.end(), ValueRef());
    const size_t stored = fileFields_.size();
    size_t k = 0;
    while (!in.AtEndOfList({"record", 0, record})) {
      if (k == stored)
        in.Fail("record " + std::to_string(record) + " holds more values than the file defines fields (" +
                std::to_string(stored) + ")");
      if (!in.ReadBool({"\"is empty\" flag", k + 1, record})) {
        const StreamValue v = in.ReadValue({"value", k + 1, record}, scratch_[k]);
        if (k < refs_.size()) refs_[k] = ForField(v, (*rowFields_)[k], record, in);
      }
      ++k;
    }
    if (k != stored)
      in.Fail("record " + std::to_string(record) + " holds " + std::to_string(k) + " values, but the file defines " +
              std::to_string(stored) + " fields");
    row = Row::Build(*rowFields_, refs_);
  });
  return row;
}

int TableFileReader::Percent() const {
  if (in_->Size() == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(in_->Position() * 100 / in_->Size(), 100));
}

void TableFileReader::Failed(const std::string& problem) {
  done_ = true;
  if (path_.empty()) throw TableFileError(problem);
  throw TableFileError(path_, problem);
}

}  // namespace tables
