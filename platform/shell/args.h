#pragma once
// Reading a command's JSON arguments into typed values. Each reader answers the
// value or one sentence saying what was wrong; the bridge puts the key and the
// command in front of it. A program adds readers for its own records with an
// overload `Result<T> read_arg(const OrderedJson&, ArgType<T>)` found by ADL.

#include "native/json_writer.h"
#include "native/result.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tolvar::shell {

template <class T>
struct ArgType {};

// Bytes sent by the page as an array of integers 0..255.
using Bytes = std::vector<std::uint8_t>;

inline Result<std::string> read_arg(const OrderedJson& v, ArgType<std::string>) {
  if (!v.is_string()) return fail("expected a string");
  return v.get<std::string>();
}

// A view of the string in the argument tree, for long texts a handler reads once (a
// file's bytes as Base64, a document's text) without copying them. The tree outlives
// the handler's run, so the view stays valid until it returns and no longer.
inline Result<std::string_view> read_arg(const OrderedJson& v, ArgType<std::string_view>) {
  if (!v.is_string()) return fail("expected a string");
  return std::string_view(v.get_ref<const std::string&>());
}

inline Result<bool> read_arg(const OrderedJson& v, ArgType<bool>) {
  if (!v.is_boolean()) return fail("expected true or false");
  return v.get<bool>();
}

inline Result<double> read_arg(const OrderedJson& v, ArgType<double>) {
  if (!v.is_number()) return fail("expected a number");
  return v.get<double>();
}

// Any JSON value, null included, exactly as sent.
inline Result<OrderedJson> read_arg(const OrderedJson& v, ArgType<OrderedJson>) { return v; }

// What a handler parameter `const OrderedJson&` is given: the value where it stands in
// the argument tree, valid while the handler runs (as a std::string_view parameter is),
// instead of a copy. A company document of 10 MB is a tree of about ten times that; its
// copy cost every save its allocations and the first save of a run its heap's growth.
struct JsonArgRef {
  const OrderedJson* value = nullptr;
  operator const OrderedJson&() const { return *value; }  // NOLINT: stands for the value
};
inline Result<JsonArgRef> read_arg(const OrderedJson& v, ArgType<JsonArgRef>) { return JsonArgRef{&v}; }

template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
Result<I> read_arg(const OrderedJson& v, ArgType<I>) {
  const auto range = "expected an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                     std::to_string(std::numeric_limits<I>::max());
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return fail(range);
    return static_cast<I>(u);
  }
  if (v.is_number_integer()) {
    const auto s = v.get<std::int64_t>();
    if (s < 0 && std::is_unsigned_v<I>) return fail(range);
    if constexpr (std::is_signed_v<I>) {
      if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          s > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
        return fail(range);
    } else {
      if (static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return fail(range);
    }
    return static_cast<I>(s);
  }
  return fail(range);
}

inline Result<Bytes> read_arg(const OrderedJson& v, ArgType<Bytes>) {
  if (!v.is_array()) return fail("expected an array of integers from 0 to 255");
  Bytes bytes;
  bytes.reserve(v.size());
  for (const auto& item : v) {
    if (!item.is_number_integer() || item.get<std::int64_t>() < 0 || item.get<std::int64_t>() > 255) {
      return fail("expected an array of integers from 0 to 255");
    }
    bytes.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
  }
  return bytes;
}

template <class T>
Result<T> read_arg_value(const OrderedJson& v) {
  return read_arg(v, ArgType<T>{});
}

// null reads as nullopt; any other value as T.
template <class T>
Result<std::optional<T>> read_arg(const OrderedJson& v, ArgType<std::optional<T>>) {
  if (v.is_null()) return std::optional<T>{};
  auto inner = read_arg_value<T>(v);
  if (!inner) return fail(inner.error());
  return std::optional<T>(std::move(inner).value());
}

template <class T>
  requires(!std::is_same_v<T, std::uint8_t>)
Result<std::vector<T>> read_arg(const OrderedJson& v, ArgType<std::vector<T>>) {
  if (!v.is_array()) return fail("expected an array");
  std::vector<T> items;
  items.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto item = read_arg_value<T>(v[i]);
    if (!item) return fail("item " + std::to_string(i) + ": " + item.error());
    items.push_back(std::move(item).value());
  }
  return items;
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The argument error every command answers for a missing or unreadable key.
std::string argument_error(std::string_view command, std::string_view key, std::string_view problem);

// Reads `key` of the argument object: a missing key is nullopt for optional
// types and an error otherwise.
template <class T>
Result<T, std::string> read_key(const OrderedJson& args, std::string_view command, std::string_view key) {
  const auto it = args.find(std::string(key));
  if (it == args.end()) {
    if constexpr (IsOptional<T>::value) return T{};
    else return fail(argument_error(command, key, "the key is missing"));
  }
  auto value = read_arg_value<T>(*it);
  if (!value) return fail(argument_error(command, key, value.error()));
  return std::move(value).value();
}

}  // namespace tolvar::shell
