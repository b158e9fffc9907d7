#pragma once
// Writing the lease records in their two forms: compact JSON text (command
// replies: no white space, members in declaration order) and the JSON value tree
// of the stored files (object keys in ascending byte order, printed by
// tolvar::write_json_pretty). Each record's members are written by one template
// over the object sink, so both forms carry the same members, nulls and omissions.
//
// Values: decimal amounts as JSON numbers (their float by the number text rule),
// floats by the number text rule (null when not finite), whole numbers as digits,
// enumerations as their spellings, optional values as null when none, lists as
// arrays, and records through their own `write_compact` / `to_json_value`.

#include "core/decimal.h"
#include "core/decimal_json.h"
#include "native/json_writer.h"
#include "records/enums.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace leasedesk {

using tolvar::Json;

namespace records_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace records_detail

// One value position. `put` picks the form by the value's C++ type; the sink
// supplies the primitive writes.
template <class Sink>
class ValueWriter {
 public:
  template <class V>
  void put(const V& value) {
    Sink& sink = static_cast<Sink&>(*this);
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
      sink.put_null();
    } else if constexpr (std::is_same_v<V, bool>) {
      sink.put_bool(value);
    } else if constexpr (std::is_same_v<V, std::uint32_t>) {
      sink.put_u32(value);
    } else if constexpr (std::is_same_v<V, double>) {
      sink.put_f64(value);
    } else if constexpr (std::is_same_v<V, Decimal>) {
      sink.put_decimal(value);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
      sink.put_text(std::string_view(value));
    } else if constexpr (SpelledEnum<V>) {
      sink.put_text(spelling(value));
    } else if constexpr (records_detail::IsOptional<V>::value) {
      if (value) {
        put(*value);
      } else {
        sink.put_null();
      }
    } else if constexpr (records_detail::IsVector<V>::value) {
      sink.put_list(value);
    } else {
      sink.put_record(value);
    }
  }
};

// A value position in compact text.
class CompactValue : public ValueWriter<CompactValue> {
 public:
  explicit CompactValue(std::string& out) : out_(out) {}

  void put_null() { out_ += "null"; }
  void put_bool(bool v) { out_ += v ? "true" : "false"; }
  void put_u32(std::uint32_t v) { out_ += std::to_string(v); }
  void put_f64(double v) { out_ += tolvar::format_json_double(v); }
  void put_decimal(const Decimal& v) { write_decimal_amount(out_, v); }
  void put_text(std::string_view v) { tolvar::append_json_string(out_, v); }
  template <class T>
  void put_list(const std::vector<T>& items) {
    out_.push_back('[');
    bool first = true;
    for (const T& item : items) {
      if (!first) out_.push_back(',');
      first = false;
      CompactValue(out_).put(item);
    }
    out_.push_back(']');
  }
  template <class Record>
  void put_record(const Record& record) {
    write_compact(out_, record);
  }
  // An object written in place: `fill(CompactObject&)` adds its members.
  template <class Fill>
  void object(Fill&& fill);

 private:
  std::string& out_;
};

// An object being written as compact text: `{` on construction, members with
// `obj["key"].put(value)`, `}` on close(). A member gets a comma before it unless
// it is the object's first.
class CompactObject {
 public:
  explicit CompactObject(std::string& out) : out_(out) { out_.push_back('{'); }
  CompactValue operator[](std::string_view key) {
    if (!first_) out_.push_back(',');
    first_ = false;
    tolvar::append_json_string(out_, key);
    out_.push_back(':');
    return CompactValue(out_);
  }
  void close() { out_.push_back('}'); }
  std::string& out() { return out_; }

 private:
  std::string& out_;
  bool first_ = true;
};

template <class Fill>
void CompactValue::object(Fill&& fill) {
  CompactObject members(out_);
  fill(members);
  members.close();
}

// A value position in a JSON value tree.
class TreeValue : public ValueWriter<TreeValue> {
 public:
  explicit TreeValue(Json& slot) : slot_(slot) {}

  void put_null() { slot_ = nullptr; }
  void put_bool(bool v) { slot_ = v; }
  void put_u32(std::uint32_t v) { slot_ = static_cast<std::uint64_t>(v); }
  void put_f64(double v) {
    if (std::isfinite(v)) {
      slot_ = v;
    } else {
      slot_ = nullptr;
    }
  }
  void put_decimal(const Decimal& v) { slot_ = decimal_json_number(v); }
  void put_text(std::string_view v) { slot_ = std::string(v); }
  template <class T>
  void put_list(const std::vector<T>& items) {
    slot_ = Json::array();
    for (const T& item : items) {
      slot_.push_back(nullptr);
      TreeValue(slot_.back()).put(item);
    }
  }
  template <class Record>
  void put_record(const Record& record) {
    slot_ = to_json_value(record);
  }

 private:
  Json& slot_;
};

// An object being built as a value tree; the tree keeps its keys in byte order.
class TreeObject {
 public:
  TreeObject() : value_(Json::object()) {}
  TreeValue operator[](std::string_view key) { return TreeValue(value_[std::string(key)]); }
  Json take() { return std::move(value_); }

 private:
  Json value_;
};

// A record's two forms from its one member list: each record file defines
// `write_members(Object&, const Record&)` in this namespace, found here by lookup
// on the record's type.
template <class Record>
void write_record_compact(std::string& out, const Record& record) {
  CompactObject o(out);
  write_members(o, record);
  o.close();
}

template <class Record>
Json record_tree(const Record& record) {
  TreeObject o;
  write_members(o, record);
  return o.take();
}

// The compact text of one record: `{...}` with no white space.
template <class Record>
std::string to_compact_json(const Record& record) {
  std::string out;
  write_compact(out, record);
  return out;
}

}  // namespace leasedesk
